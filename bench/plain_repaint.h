// What a plain painter sends for the same screens (as termbox does): every
// changed cell written again in place, a cursor move where the cursor is
// not at it and a colour change where the colour differs; no scrolling, no
// deleting, no erasing. The yardstick for what a terminal spends.
#pragma once

#include <string>
#include <vector>

#include "platform/ansi/encoding.h"
#include "platform/ansi/screen_painter.h"
#include "platform/screen_model.h"

namespace bench {

using namespace qbx::platform;

inline std::string plain_repaint(const std::vector<View>& views, const TerminalEncoding& encoding) {
    std::string out;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const Grid& grid = views[i].grid;
        const Grid blank(grid.size);
        const Grid& shown = i == 0 ? blank : views[i - 1].grid;
        int row = -1, column = -1, attribute = -1;
        out += "\x1b[?25l";
        if (i == 0) out += "\x1b[0m\x1b[2J";
        for (int r = 0; r < grid.size.rows; ++r)
            for (int c = 0; c < grid.size.columns; ++c) {
                const Cell& cell = grid.at(r, c);
                if (cell.part == Cell::wide_right ||
                    (looks_same(cell, shown.at(r, c)) &&
                     (cell.part != Cell::wide_left || looks_same(grid.at(r, c + 1), shown.at(r, c + 1)))))
                    continue;
                if (r != row || c != column) out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
                if (cell.attribute != attribute) out += sgr_for_attribute(cell.attribute);
                attribute = cell.attribute;
                out += cell.glyph > 0xFF ? encoding.glyph(cell.glyph) : std::string(1, static_cast<char>(cell.glyph));
                row = r;
                column = c + (cell.part == Cell::wide_left ? 2 : 1);
            }
        const View& view = views[i];
        if (view.cursor_visible)
            out += "\x1b[" + std::to_string(view.cursor_row + 1) + ";" + std::to_string(view.cursor_column + 1) +
                   "H\x1b[?25h";
    }
    return out;
}

}  // namespace bench
