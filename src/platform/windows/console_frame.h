// What the game writes to the Windows console, held back until it blocks
// and then drawn in one go. Pure bookkeeping (no console calls), so the
// rules are the same wherever they are tested.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::platform {

// Text in one attribute; whole GBK glyphs only.
struct ConsoleRun {
    int attribute;
    std::string gbk;

    friend bool operator==(const ConsoleRun&, const ConsoleRun&) = default;
};

// Everything to draw at one blocking point, in this order.
struct ConsoleFrame {
    // Clear the whole console first, filled with this attribute (the one in
    // force when the game cleared, as the console's own clear does).
    std::optional<int> clear_with;
    std::vector<ConsoleRun> runs;
    std::optional<bool> cursor_visible;
    // The attribute left set for whatever the console writes itself (the
    // echo of a typed line).
    int attribute = 7;

    friend bool operator==(const ConsoleFrame&, const ConsoleFrame&) = default;
};

class ConsoleFrameBuilder {
public:
    void write(std::string_view gbk);
    void set_attribute(int attribute) { attribute_ = attribute; }
    // What was queued before a clear would be wiped at once: it is dropped,
    // and so is a lead byte waiting for its trail byte.
    void clear_screen();
    void set_cursor_visible(bool visible) { frame_.cursor_visible = visible; }

    // The frame since the last call. A lead byte at the very end stays
    // behind for the trail byte of the next write (narrations write a glyph
    // a byte at a time); a lead byte followed by anything else is dropped.
    ConsoleFrame take();

private:
    void append(std::string_view glyphs);

    ConsoleFrame frame_;
    int attribute_ = 7;
    unsigned char lead_ = 0;
};

}  // namespace qbx::platform
