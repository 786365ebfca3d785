// The screen of a terminal that takes ANSI escape sequences (a POSIX
// terminal, the web page's widget): the frame pipeline with the ANSI
// painter, whose frames are bytes to write.
#pragma once

#include <string>

#include "platform/ansi/encoding.h"
#include "platform/ansi/screen_painter.h"
#include "platform/frame_pipeline.h"

namespace qbx::platform {

class AnsiScreen : public FramePipeline {
public:
    AnsiScreen(const TerminalEncoding& encoding, ScreenSize window)
        : FramePipeline(
              window, [&encoding](std::uint16_t glyph) { return encoding.columns(glyph); }, CellMatch::by_look),
          painter_(encoding) {}

    // The bytes that bring the terminal up to date; empty when it is. For
    // a line read, the cursor and colour are made ready for the echo.
    std::string take_frame(bool for_line = false) {
        send(painter_, for_line);
        return painter_.take_bytes();
    }

    // The terminal said it has synchronized output (mode 2026).
    void set_synchronized_output(bool on) { painter_.set_synchronized_output(on); }
    // The painter draws the way this kind of terminal does cheaply.
    void suit(TerminalKind kind) { painter_.suit(kind); }

private:
    ScreenPainter painter_;
};

}  // namespace qbx::platform
