/*
 * Builds console frames from the screen model. Taking a frame compares the model's grid with the
 * one kept from the previous frame, puts a rectangle round the cells that differ and keeps the new
 * grid for the next comparison. The kept grid counts only while it matches what the console shows,
 * so a resize or an echoed line discards it and the next frame covers the whole window.
 */
#include "platform/windows/console_frame.h"

#include <algorithm>

namespace qbx::platform {
namespace {

// The console's reverse video is its colours swapped.
std::uint16_t console_attributes(const Cell& cell) {
    int attribute = cell.attribute & 0xFF;
    // The mask has cut the attribute to two hex digits, which trade places: 0x1E becomes 0xE1.
    if (cell.attribute & REVERSE_VIDEO) attribute = (attribute & 0x0F) << 4 | attribute >> 4;
    std::uint16_t halves = cell.part == Cell::wide_left ? LEADING_BYTE : cell.part == Cell::wide_right ? TRAILING_BYTE : 0;
    return static_cast<std::uint16_t>(attribute | halves);
}

}  // namespace

void ConsoleScreen::resize(ScreenSize window) {
    model_.resize(window);
    known_ = false;
    changed_ = true;
}

void ConsoleScreen::echoed(std::string_view typed_gbk) {
    model_.write(typed_gbk);
    model_.write("\n");
    known_ = false;
    changed_ = true;
}

ConsoleFrame ConsoleScreen::take() {
    changed_ = false;
    View view = model_.view();
    const ScreenSize size = view.grid.size;
    ConsoleFrame frame;
    frame.cursor_row = view.cursor_row;
    frame.cursor_column = view.cursor_column;
    frame.cursor_visible = view.cursor_visible;
    frame.attribute = model_.attribute();
    if (!known_ || shown_.size != size) {
        frame.top = frame.left = 0;
        frame.bottom = size.rows - 1;
        frame.right = size.columns - 1;
    } else {
        // Top and left start past the window and bottom and right at -1, so the first differing
        // cell sets all four edges.
        frame.top = size.rows;
        frame.left = size.columns;
        for (int r = 0; r < size.rows; ++r)
            for (int c = 0; c < size.columns; ++c) {
                if (view.grid.at(r, c) == shown_.at(r, c)) continue;
                frame.top = std::min(frame.top, r);
                frame.bottom = std::max(frame.bottom, r);
                frame.left = std::min(frame.left, c);
                frame.right = std::max(frame.right, c);
            }
        if (frame.bottom < 0) {
            frame.top = frame.left = 0;
            return frame;
        }
        // Both halves of a wide glyph go in one write.
        for (bool grew = true; grew;) {
            // A column added for one row can cut a glyph in another, so passes repeat until one
            // adds nothing: a right half at left edge 5 moves the edge to 4, and another row's
            // right half in column 4 moves it to 3.
            grew = false;
            for (int r = frame.top; r <= frame.bottom; ++r) {
                if (frame.left > 0 && view.grid.at(r, frame.left).part == Cell::wide_right) {
                    --frame.left;
                    grew = true;
                }
                if (frame.right + 1 < size.columns && view.grid.at(r, frame.right).part == Cell::wide_left) {
                    ++frame.right;
                    grew = true;
                }
            }
        }
    }
    for (int r = frame.top; r <= frame.bottom; ++r)
        for (int c = frame.left; c <= frame.right; ++c) {
            const Cell& cell = view.grid.at(r, c);
            // The console wants the glyph in both of its cells.
            std::uint16_t glyph = cell.part == Cell::wide_right ? view.grid.at(r, c - 1).glyph : cell.glyph;
            frame.cells.push_back({glyph, console_attributes(cell)});
        }
    // Moved only here, as the loop above still reads the grid.
    shown_ = std::move(view.grid);
    known_ = true;
    return frame;
}

}  // namespace qbx::platform
