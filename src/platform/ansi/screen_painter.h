// Encodes a frame for a terminal that takes ANSI escape sequences, with
// the fewest bytes: the changed runs of cells, with the cursor moves and
// colour changes between them, nothing for cells that are right already.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ansi/encoding.h"
#include "platform/terminal_kind.h"
#include "platform/frame_pipeline.h"

namespace qbx::platform {

// The SGR sequence for a console attribute (Windows layout: bits 0-3 the
// foreground blue, green, red, intensity; bits 4-7 the background), and
// REVERSE_VIDEO.
std::string sgr_for_attribute(int attribute);

class ScreenPainter : public FrameEncoder {
public:
    explicit ScreenPainter(const TerminalEncoding& encoding) : encoding_(encoding) {}

    // The bytes that make the terminal show the frame's view, after those
    // of earlier frames not taken yet; in synchronized-output brackets when
    // they change more than one place on a terminal that has them (and
    // when they are many). A fresh frame clears the terminal first.
    void encode(const Frame& frame) override;
    // The bytes encoded since the last call.
    std::string take_bytes() { return std::exchange(bytes_, {}); }

    // The terminal said that it holds its screen back between the brackets
    // of synchronized output (mode 2026).
    void set_synchronized_output(bool on) { synchronized_output_ = on; }

    // How cells that moved sideways get to their new places: written again
    // where they are (none), or the rest of a row pulled left by deleting
    // characters.
    enum class Shifts { none, delete_characters };
    // What the kind of terminal does cheaply.
    void suit(TerminalKind kind);

private:
    struct PenState {
        int row, column, attribute;
    };
    PenState pen_state() const { return {cursor_row_, cursor_column_, attribute_}; }
    void set_pen_state(const PenState& state) {
        cursor_row_ = state.row;
        cursor_column_ = state.column;
        attribute_ = state.attribute;
    }

    // Paints a row the cheapest way, plainly or shifted first; true when it
    // erased everything below it too.
    bool paint_row(const Frame& frame, int row, bool rest_blank, std::string& codes, int& places);
    static std::vector<bool> dirty_cells(const Cell* wanted, const Cell* shown, int columns, bool known,
                                         CellMatch match);
    static std::vector<int> shift_starts(const std::vector<bool>& dirty);
    static bool shift_left(const Cell* shown, int columns, int start, int shift, std::vector<Cell>& moved);
    bool paint_cells(const Cell* wanted, const std::vector<bool>& dirty, int row, bool rest_blank, std::string& codes,
                     int& places);
    void put_cell(const Cell& cell, int row, int column, std::string& codes);
    void set_attribute(int attribute, std::string& codes);
    void move_to(int row, int column, std::string& codes);

    const TerminalEncoding& encoding_;
    std::string bytes_;
    // A row of what the terminal shows once cleared, what a fresh frame is
    // painted over.
    std::vector<Cell> blank_row_;
    int columns_ = 0;
    // Where the terminal's cursor is and which colour it writes in; -1 when
    // not known.
    int cursor_row_ = -1;
    int cursor_column_ = -1;
    int attribute_ = -1;
    int cursor_visible_ = -1;
    bool synchronized_output_ = false;
    Shifts shifts_ = Shifts::delete_characters;
    // A line feed or carriage return moves the cursor where that is the
    // shortest way.
    bool control_moves_ = true;
    // The fewest changed cells at the end of a row (blank ones, the rest of
    // the row blank) that are erased rather than written.
    int fewest_erased_ = 0;
    // The terminal draws a frame that reaches it in one write only once it
    // has all of it (the page's widget, kitty): brackets only for a large
    // frame.
    bool frames_drawn_whole_ = false;
};

}  // namespace qbx::platform
