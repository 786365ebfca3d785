// What the game writes, held back until it blocks and then sent as one
// synchronized frame; plus a copy of the screen since the last clear, so a
// box drawn over it can be taken away again.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/encoding.h"

namespace qbx::platform {

// The SGR sequence for a console attribute (Windows layout: bits 0-3 the
// foreground blue, green, red, intensity; bits 4-7 the background).
std::string sgr_for_attribute(int attribute);

class ScreenOutput {
public:
    explicit ScreenOutput(TerminalEncoding& encoding);

    void write(std::string_view gbk);
    void set_attribute(int attribute);
    void clear_screen();
    void set_cursor_visible(bool visible);

    // Terminal bytes drawn over the screen, not part of it.
    void overlay(std::string_view terminal_bytes);
    // A line the terminal echoed itself while the player typed it.
    void echoed(std::string_view terminal_text);
    // Paints the screen again as the game wrote it since the last clear.
    void repaint();

    // Everything queued since the last call, in synchronized-output
    // brackets; empty when nothing is queued.
    std::string take_frame();

private:
    void emit_attribute();
    void emit(std::string_view bytes);

    TerminalEncoding& encoding_;
    std::string queued_;
    std::string screen_;    // the bytes that drew the screen since the last clear
    int attribute_ = 7;     // as the game set it
    int shown_attribute_ = 7;  // as the terminal has it at the end of queued_
    bool cursor_visible_ = true;
};

// Writes all of bytes; one write call unless the fd takes less at a time.
// False when the terminal is gone.
bool write_fully(int fd, std::string_view bytes);

}  // namespace qbx::platform
