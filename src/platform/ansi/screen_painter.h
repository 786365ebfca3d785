// Takes a terminal from the screen it shows to a view of the model with
// the fewest bytes: the changed runs of cells, with the cursor moves and
// colour changes between them, nothing for cells that are right already.
#pragma once

#include <string>
#include <vector>

#include "platform/ansi/encoding.h"
#include "platform/screen_model.h"

namespace qbx::platform {

// The SGR sequence for a console attribute (Windows layout: bits 0-3 the
// foreground blue, green, red, intensity; bits 4-7 the background), and
// REVERSE_VIDEO.
std::string sgr_for_attribute(int attribute);

class ScreenPainter {
public:
    explicit ScreenPainter(const TerminalEncoding& encoding) : encoding_(encoding) {}

    // The bytes that make the terminal show `want`; in synchronized-output
    // brackets when they change more than one place. With an echo
    // attribute, the cursor goes to its place even when hidden and the
    // terminal is left in that attribute, for the terminal's own echo of a
    // typed line.
    std::string paint(const View& want, int echo_attribute = -1);

    // The terminal's screen is not known: the next paint clears it and
    // paints everything.
    void forget() { known_ = false; }
    // The terminal echoed `bytes` typed bytes and a line end at the cursor:
    // the rows they may have reached are painted again (everything, if
    // they may have scrolled the screen).
    void echoed(std::size_t bytes);

private:
    void paint_row(const View& want, int row, std::string& out, int& places);
    void put_cell(const Cell& cell, int row, int column, std::string& out);
    void set_attribute(int attribute, std::string& out);
    void move_to(int row, int column, std::string& out);

    const TerminalEncoding& encoding_;
    bool known_ = false;
    Grid shown_;
    std::vector<bool> row_known_;
    // Where the terminal's cursor is and which colour it writes in; -1 when
    // not known.
    int cursor_row_ = -1;
    int cursor_column_ = -1;
    int attribute_ = -1;
    int cursor_visible_ = -1;
};

}  // namespace qbx::platform
