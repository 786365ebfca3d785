// What the game writes to the Windows console goes into the screen model;
// when the game blocks, the cells that changed since the last frame are
// taken as one rectangle for one WriteConsoleOutputW. Pure bookkeeping (no
// console calls), so the rules are the same wherever they are tested.
#pragma once

#include <cstdint>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/screen_model.h"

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

class ConsoleScreen {
public:
    explicit ConsoleScreen(ScreenSize window, GlyphColumns columns = double_width) : model_(window, std::move(columns)) {}

    void write(std::string_view gbk) {
        model_.write(gbk);
        changed_ = true;
    }
    void set_attribute(int attribute) {
        model_.set_attribute(attribute);
        changed_ = true;  // the console's own echo takes it
    }
    void clear_screen() {
        model_.clear();
        changed_ = true;
    }
    void set_cursor_visible(bool visible) {
        model_.set_cursor_visible(visible);
        changed_ = true;
    }

    // The console window has this size now; the next frame is all of it.
    void resize(ScreenSize window);
    // The console's cells are not known: the next frame is the whole window.
    void repaint() {
        known_ = false;
        changed_ = true;
    }
    // The console echoed a typed line (here in GBK) and its line end at the
    // cursor, wrapping and scrolling as it does: the model takes it in, and
    // the whole window is written again.
    void echoed(std::string_view typed_gbk);

    ScreenSize window() const { return model_.window(); }
    // Whether anything was written since the last frame.
    bool changed() const { return changed_; }
    // The frame since the last one: no cells when no cell changed.
    ConsoleFrame take();

private:
    ScreenModel model_;
    Grid shown_;
    bool known_ = false;
    bool changed_ = true;
};

}  // namespace qbx::platform
