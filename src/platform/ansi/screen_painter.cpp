#include "platform/ansi/screen_painter.h"

#include <algorithm>
#include <vector>

namespace qbx::platform {
namespace {

constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";
constexpr std::string_view CLEAR = "\x1b[0m\x1b[2J";
constexpr std::string_view ERASE_REST = "\x1b[K";
// Unchanged cells between two changed ones that are cheaper to write again
// than to move over.
constexpr int MERGE_GAP = 3;

// Windows colour bits (blue 1, green 2, red 4) to the ANSI colour index
// (red 1, green 2, blue 4).
int ansi_index(int windows_colour) {
    return ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
}

int background(int attribute) { return attribute & REVERSE_VIDEO ? attribute & 0x0F : (attribute >> 4) & 0x0F; }

// A blank the terminal's erase gives: the default background.
bool erased(const Cell& cell) { return cell.blank() && background(cell.attribute) == 0; }

std::string csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

}  // namespace

// Plain white on black (7) is the terminal's own default colours, and a
// black background is the default background: on a light theme the game's
// plain text stays dark on light instead of showing black bars.
std::string sgr_for_attribute(int attribute) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x0F;
    std::string sgr = "\x1b[0";
    if (fg != 7 || bg != 0) {
        sgr += ';';
        sgr += std::to_string((fg & 8 ? 90 : 30) + ansi_index(fg));
        if (bg != 0) {
            sgr += ';';
            sgr += std::to_string((bg & 8 ? 100 : 40) + ansi_index(bg));
        }
    }
    if (attribute & REVERSE_VIDEO) sgr += ";7";
    sgr += 'm';
    return sgr;
}

void ScreenPainter::encode(const Frame& frame) {
    const View& want = frame.view;
    std::string out;
    int places = 0;
    const ScreenSize size = want.grid.size;
    columns_ = size.columns;
    if (frame.fresh) {
        out += CLEAR;
        attribute_ = 7;
        cursor_row_ = cursor_column_ = cursor_visible_ = -1;
        places = 2;
    } else if (frame.cursor_lost) {
        cursor_row_ = cursor_column_ = -1;
    }
    const int echo_attribute = frame.for_line ? frame.attribute : -1;
    const bool hide = !want.cursor_visible && cursor_visible_ != 0;
    if (hide) out += "\x1b[?25l";
    for (int row = 0; row < size.rows; ++row) paint_row(frame, row, out, places);
    if (want.cursor_visible || echo_attribute >= 0) move_to(want.cursor_row, want.cursor_column, out);
    if (echo_attribute >= 0) set_attribute(echo_attribute, out);
    if (want.cursor_visible && cursor_visible_ != 1) out += "\x1b[?25h";
    cursor_visible_ = want.cursor_visible;
    if (places <= 1) {
        bytes_ += out;
        return;
    }
    bytes_ += SYNC_BEGIN;
    bytes_ += out;
    bytes_ += SYNC_END;
}

void ScreenPainter::paint_row(const Frame& frame, int row, std::string& out, int& places) {
    const int columns = frame.view.grid.size.columns;
    const Cell* wanted = &frame.view.grid.at(row, 0);
    const Cell* shown = &frame.shown.at(row, 0);
    std::vector<bool> dirty(static_cast<std::size_t>(columns));
    bool any = false;
    for (int c = 0; c < columns; ++c) {
        dirty[c] = frame.changed(row, c);
        any = any || dirty[c];
    }
    if (!any) return;
    // A wide glyph is written whole, and one half written over takes the
    // other half with it on the terminal.
    for (int c = 0; c < columns; ++c) {
        if (!dirty[c]) continue;
        if (c > 0 && (wanted[c].part == Cell::wide_right || shown[c].part == Cell::wide_right)) dirty[c - 1] = true;
        if (c + 1 < columns && (wanted[c].part == Cell::wide_left || shown[c].part == Cell::wide_left))
            dirty[c + 1] = true;
    }
    for (int c = columns - 1; c > 0; --c)
        if (dirty[c] && (wanted[c].part == Cell::wide_right || shown[c].part == Cell::wide_right)) dirty[c - 1] = true;
    // From here to the end of the row the terminal's erase gives what is wanted.
    int erase_from = columns;
    while (erase_from > 0 && erased(wanted[erase_from - 1])) --erase_from;

    for (int c = 0; c < columns;) {
        if (!dirty[c]) {
            ++c;
            continue;
        }
        int end = c + 1;
        for (int next = end; next < columns && next - end <= MERGE_GAP; ++next)
            if (dirty[next]) end = next + 1;
        ++places;
        if (end > erase_from) {
            for (int k = c; k < erase_from; ++k) put_cell(wanted[k], row, k, out);
            move_to(row, std::max(c, erase_from), out);
            if (background(attribute_) != 0 || attribute_ < 0) set_attribute(7, out);
            out += ERASE_REST;
            break;
        }
        for (int k = c; k < end; ++k) put_cell(wanted[k], row, k, out);
        c = end;
    }
}

void ScreenPainter::put_cell(const Cell& cell, int row, int column, std::string& out) {
    if (cell.part == Cell::wide_right) return;  // written with its left half
    move_to(row, column, out);
    if (cell.blank() ? attribute_ < 0 || background(attribute_) != background(cell.attribute)
                     : attribute_ != cell.attribute)
        set_attribute(cell.attribute, out);
    int width = cell.part == Cell::wide_left ? 2 : 1;
    if (cell.glyph > 0xFF) {
        out += encoding_.glyph(cell.glyph);
        // A glyph the terminal may count otherwise: the next cell is placed
        // by position.
        if (width == 1) {
            cursor_column_ = -1;
            return;
        }
    } else {
        out += static_cast<char>(cell.glyph);
    }
    cursor_column_ = column + width;
    // At the last column the terminal waits to wrap: where the cursor goes
    // next depends on the terminal.
    if (cursor_column_ >= columns_) cursor_column_ = -1;
}

void ScreenPainter::set_attribute(int attribute, std::string& out) {
    if (attribute == attribute_) return;
    out += sgr_for_attribute(attribute);
    attribute_ = attribute;
}

void ScreenPainter::move_to(int row, int column, std::string& out) {
    if (row == cursor_row_ && column == cursor_column_) return;
    std::string best = row == 0 && column == 0 ? "\x1b[H"
                       : "\x1b[" + std::to_string(row + 1) + (column > 0 ? ";" + std::to_string(column + 1) : "") + "H";
    if (cursor_row_ >= 0) {
        // Along the cursor's row to the column, then up or down.
        std::string along = column == 0 ? "\r" : csi(column + 1, 'G');
        auto consider = [&along](std::string move) {
            if (move.size() < along.size()) along = std::move(move);
        };
        if (cursor_column_ == column) along.clear();
        if (cursor_column_ >= 0 && column > cursor_column_) consider(csi(column - cursor_column_, 'C'));
        if (cursor_column_ >= 0 && column < cursor_column_) consider(std::string(cursor_column_ - column, '\b'));
        // In raw output a line feed only moves down, and never scrolls here.
        std::string down = row == cursor_row_ + 1 ? "\n"
                           : row > cursor_row_   ? csi(row - cursor_row_, 'B')
                           : row < cursor_row_   ? csi(cursor_row_ - row, 'A')
                                                 : "";
        if (down.size() + along.size() < best.size()) best = along + down;
    }
    out += best;
    cursor_row_ = row;
    cursor_column_ = column;
}

}  // namespace qbx::platform
