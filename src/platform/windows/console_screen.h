// The Windows console's frames: the cells that changed since the last one,
// taken as one rectangle for one WriteConsoleOutputW. Pure (no console
// calls), so the rules are the same wherever they are tested.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frame_pipeline.h"

namespace qbx::platform {

// CHAR_INFO's attribute bits for the two halves of a wide glyph.
inline constexpr std::uint16_t LEADING_BYTE = 0x0100;
inline constexpr std::uint16_t TRAILING_BYTE = 0x0200;

// A cell as the console takes it; the glyph is still GBK (a byte, or
// lead << 8 | trail), turned into UTF-16 by the caller.
struct ConsoleCell {
    std::uint16_t glyph;
    std::uint16_t attributes;

    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// Everything to draw at one blocking point: the cells of a rectangle of
// the window (rows and columns inclusive), row by row, then the cursor.
struct ConsoleFrame {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    std::vector<ConsoleCell> cells;
    int cursor_row = 0;
    int cursor_column = 0;
    bool cursor_visible = true;
    // The attribute left set for whatever the console writes itself (the
    // echo of a typed line).
    int attribute = 7;

    bool has_cells() const { return !cells.empty(); }
};

// How a glyph two columns wide fills its two cells. A Windows console
// takes the glyph in both, flagged as its leading and trailing half. Wine's
// console window draws each cell's character, a wide one over two cells'
// width, and ignores the flags: there the glyph goes in the first cell and
// a blank in the second, so that the glyph covers both and what follows it
// lines up.
enum class WideGlyphCells { flagged_halves, glyph_then_blank };

// Lays a frame out as the console takes it: the rectangle round every
// changed cell, or the whole window when its cells are not known.
class ConsoleCellLayout : public FrameEncoder {
public:
    explicit ConsoleCellLayout(WideGlyphCells wide) : wide_(wide) {}
    void encode(const Frame& frame) override;
    ConsoleFrame take() { return std::exchange(frame_, {}); }

private:
    WideGlyphCells wide_;
    ConsoleFrame frame_;
};

class ConsoleScreen : public FramePipeline {
public:
    explicit ConsoleScreen(ScreenSize window, GlyphColumns columns = double_width,
                           WideGlyphCells wide = WideGlyphCells::flagged_halves)
        : FramePipeline(window, std::move(columns), CellMatch::exactly), layout_(wide) {}

    // The console echoed a typed line (here in GBK) and its line end at the
    // cursor, wrapping at its buffer's width (which may be wider than the
    // window) and scrolling as it does: the model takes it in, and the
    // whole window is written again.
    void echoed(std::string_view typed_gbk) {
        FramePipeline::echoed(typed_gbk, 0);
        forget();
    }

    // The frame since the last one; none when nothing was written since,
    // unless a line read follows (the console's echo takes the attribute).
    std::optional<ConsoleFrame> take(bool for_line = false) {
        if (!send(layout_, for_line)) return std::nullopt;
        return layout_.take();
    }

private:
    ConsoleCellLayout layout_;
};

}  // namespace qbx::platform
