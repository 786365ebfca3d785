/*
 * Lays a pipeline frame out as console cells. The encoder copies the cursor and attribute, then
 * settles the rectangle: the whole window for a fresh frame, otherwise the bounds of the changed
 * cells, widened so that no wide glyph is cut. Each cell inside is then translated according to
 * the wide-glyph mode given at construction. The result stays in the encoder until it is taken.
 */
#include "platform/windows/console_screen.h"

#include <algorithm>

namespace qbx::platform {
namespace {

// The console's reverse video is its colours swapped.
std::uint16_t console_attributes(const Cell& cell) {
    int attribute = cell.attribute & 0xFF;
    if (cell.attribute & REVERSE_VIDEO) attribute = (attribute & 0x0F) << 4 | attribute >> 4;
    return static_cast<std::uint16_t>(attribute);
}

ConsoleCell console_cell(const Grid& grid, int row, int column, WideGlyphCells wide) {
    const Cell& cell = grid.at(row, column);
    const std::uint16_t attributes = console_attributes(cell);
    if (cell.part == Cell::whole) return {cell.glyph, attributes};
    if (wide == WideGlyphCells::glyph_then_blank)
        return {cell.part == Cell::wide_left ? cell.glyph : std::uint16_t{' '}, attributes};
    if (cell.part == Cell::wide_left) return {cell.glyph, static_cast<std::uint16_t>(attributes | LEADING_BYTE)};
    // The right half repeats the glyph of the cell before it, which relies on a right half never
    // standing in column 0.
    return {grid.at(row, column - 1).glyph, static_cast<std::uint16_t>(attributes | TRAILING_BYTE)};
}

}  // namespace

void ConsoleCellLayout::encode(const Frame& frame) {
    const View& view = frame.view;
    const ScreenSize size = view.grid.size;
    // Starts afresh because cells are appended below, and because the search for the edges needs
    // bottom and right at -1.
    frame_ = ConsoleFrame{};
    frame_.cursor_row = view.cursor_row;
    frame_.cursor_column = view.cursor_column;
    frame_.cursor_visible = view.cursor_visible;
    frame_.attribute = frame.attribute;
    if (frame.fresh) {
        frame_.top = frame_.left = 0;
        frame_.bottom = size.rows - 1;
        frame_.right = size.columns - 1;
    } else {
        frame_.top = size.rows;
        frame_.left = size.columns;
        for (int r = 0; r < size.rows; ++r)
            for (int c = 0; c < size.columns; ++c) {
                if (!frame.changed(r, c)) continue;
                frame_.top = std::min(frame_.top, r);
                frame_.bottom = std::max(frame_.bottom, r);
                frame_.left = std::min(frame_.left, c);
                frame_.right = std::max(frame_.right, c);
            }
        // No cell changed: the frame keeps its cursor and attribute but carries no cells.
        if (frame_.bottom < 0) {
            frame_.top = frame_.left = 0;
            return;
        }
        // Both halves of a wide glyph go in one write.
        for (bool grew = true; grew;) {
            // Widening for one row may cut a glyph in a row already checked, hence another pass.
            // The edges only move outwards and stop at the window's, so the loop ends.
            grew = false;
            for (int r = frame_.top; r <= frame_.bottom; ++r) {
                if (frame_.left > 0 && view.grid.at(r, frame_.left).part == Cell::wide_right) {
                    --frame_.left;
                    grew = true;
                }
                if (frame_.right + 1 < size.columns && view.grid.at(r, frame_.right).part == Cell::wide_left) {
                    ++frame_.right;
                    grew = true;
                }
            }
        }
    }
    for (int r = frame_.top; r <= frame_.bottom; ++r)
        for (int c = frame_.left; c <= frame_.right; ++c) frame_.cells.push_back(console_cell(view.grid, r, c, wide_));
}

}  // namespace qbx::platform
