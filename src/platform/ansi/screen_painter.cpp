#include "platform/ansi/screen_painter.h"

#include <algorithm>
#include <vector>

namespace qbx::platform {
namespace {

constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";
constexpr std::string_view CLEAR = "\x1b[0m\x1b[2J";
constexpr std::string_view ERASE_REST = "\x1b[K";
constexpr std::string_view ERASE_BELOW = "\x1b[J";
// A frame this large is bracketed even where the terminal did not say it
// has synchronized output.
constexpr std::size_t LARGE_FRAME = 4096;
// The most columns a row is tried shifted left by.
constexpr int MOST_SHIFTED = 2;
// Unchanged cells between two changed ones that are cheaper to write again
// than to move over.
constexpr int MERGE_GAP = 3;
// The fewest changed cells at a row's end that a terminal which erases
// dearly is sent an erase for.
constexpr int FEWEST_ERASED = 8;

// Windows colour bits (blue 1, green 2, red 4) to the ANSI colour index
// (red 1, green 2, blue 4).
int ansi_index(int windows_colour) {
    return ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
}

int background(int attribute) { return attribute & REVERSE_VIDEO ? attribute & 0x0F : (attribute >> 4) & 0x0F; }

// A blank the terminal's erase gives: the default background.
bool erased(const Cell& cell) { return cell.blank() && background(cell.attribute) == 0; }

std::string csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

// The SGR parts of an attribute as the terminal's pen holds them: the
// foreground, the background and reverse video. Plain white on black (7)
// is the terminal's own default colours, and a black background is the
// default background: on a light theme the game's plain text stays dark on
// light instead of showing black bars.
struct Pen {
    int foreground;  // an SGR colour, 39 for the default
    int background;  // 49 for the default
    bool reverse;
};

Pen pen_of(int attribute) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x0F;
    return {fg == 7 && bg == 0 ? 39 : (fg & 8 ? 90 : 30) + ansi_index(fg),
            bg == 0 ? 49 : (bg & 8 ? 100 : 40) + ansi_index(bg), (attribute & REVERSE_VIDEO) != 0};
}

}  // namespace

std::string sgr_for_attribute(int attribute) {
    const Pen pen = pen_of(attribute);
    std::string sgr = "\x1b[0";
    if (pen.foreground != 39) sgr += ";" + std::to_string(pen.foreground);
    if (pen.background != 49) sgr += ";" + std::to_string(pen.background);
    if (pen.reverse) sgr += ";7";
    sgr += 'm';
    return sgr;
}

namespace {

// From one attribute to another: only the parts that differ, or a reset and
// the whole attribute when that is shorter.
std::string sgr_change(int from, int to) {
    std::string whole = sgr_for_attribute(to);
    if (from < 0) return whole;
    const Pen was = pen_of(from), is = pen_of(to);
    std::string parts;
    auto add = [&parts](int code) { parts += (parts.empty() ? "" : ";") + std::to_string(code); };
    if (was.foreground != is.foreground) add(is.foreground);
    if (was.background != is.background) add(is.background);
    if (was.reverse != is.reverse) add(is.reverse ? 7 : 27);
    std::string change = "\x1b[" + parts + "m";
    return change.size() < whole.size() ? change : whole;
}

}  // namespace

// Measured (bench/terminal_time.py): xterm spends tens of microseconds on
// a delete-character in a row of text and several on a line feed or a
// carriage return, against a fraction of one on a cursor move by escape
// sequence or a glyph written; its scroll-left in margins costs more than
// the deletes it saves. xterm.js too draws moved cells written again
// faster than deleted. kitty and tmux delete cheaply.
void ScreenPainter::suit(TerminalKind kind) {
    const bool deletes_dear = kind == TerminalKind::xterm || kind == TerminalKind::xterm_js;
    shifts_ = deletes_dear ? Shifts::none : Shifts::delete_characters;
    control_moves_ = kind != TerminalKind::xterm;
    // xterm clears the whole rest of a row for an erase; xterm.js and kitty
    // too spend more on one than on the few blanks a glyph leaves behind.
    const bool erases_dear = deletes_dear || kind == TerminalKind::kitty;
    fewest_erased_ = erases_dear ? FEWEST_ERASED : 0;
    // The page hands each frame to its widget in one write, which the widget
    // parses whole before it draws; kitty too takes in a frame the game
    // wrote at once before it draws, and spends a third of a pipe-run
    // frame on a pair of brackets. Brackets would only cost them time.
    frames_drawn_whole_ = kind == TerminalKind::xterm_js || kind == TerminalKind::kitty;
}

void ScreenPainter::encode(const Frame& frame) {
    const View& want = frame.view;
    std::string codes;
    int places = 0;
    const ScreenSize size = want.grid.size;
    columns_ = size.columns;
    if (frame.fresh) {
        blank_row_.assign(static_cast<std::size_t>(size.columns), Cell{});
        codes += CLEAR;
        attribute_ = 7;
        cursor_row_ = cursor_column_ = cursor_visible_ = -1;
        places = 2;
    } else if (frame.cursor_lost) {
        cursor_row_ = cursor_column_ = -1;
    }
    const int echo_attribute = frame.for_line ? frame.attribute : -1;
    const bool hide = !want.cursor_visible && cursor_visible_ != 0;
    if (hide) codes += "\x1b[?25l";
    // From this row down every row is what the terminal's erase gives.
    int blank_from = size.rows;
    while (blank_from > 0 &&
           std::all_of(&want.grid.at(blank_from - 1, 0), &want.grid.at(blank_from - 1, 0) + size.columns, erased))
        --blank_from;
    // The clear of a fresh frame has erased those rows already.
    const int last_painted = frame.fresh ? blank_from : size.rows;
    for (int row = 0; row < last_painted; ++row)
        if (paint_row(frame, row, row + 1 >= blank_from, codes, places)) break;
    if (want.cursor_visible || echo_attribute >= 0) move_to(want.cursor_row, want.cursor_column, codes);
    if (echo_attribute >= 0) set_attribute(echo_attribute, codes);
    if (want.cursor_visible && cursor_visible_ != 1) codes += "\x1b[?25h";
    cursor_visible_ = want.cursor_visible;
    // Brackets cost bytes and do nothing on a terminal without them; a
    // large frame gets them all the same, in case the terminal keeps
    // quiet about having them (or gets it in pieces).
    if (places <= 1 || ((!synchronized_output_ || frames_drawn_whole_) && codes.size() < LARGE_FRAME)) {
        bytes_ += codes;
        return;
    }
    bytes_ += SYNC_BEGIN;
    bytes_ += codes;
    bytes_ += SYNC_END;
}

bool ScreenPainter::paint_row(const Frame& frame, int row, bool rest_blank, std::string& codes, int& places) {
    const int columns = frame.view.grid.size.columns;
    const Cell* wanted = &frame.view.grid.at(row, 0);
    const Cell* shown = frame.fresh ? blank_row_.data() : &frame.shown.at(row, 0);
    const bool known = frame.row_known[static_cast<std::size_t>(row)];
    std::vector<bool> dirty = dirty_cells(wanted, shown, columns, known, frame.match);
    if (std::find(dirty.begin(), dirty.end(), true) == dirty.end()) return false;

    const PenState before = pen_state();
    std::string best;
    int best_places = 0;
    bool best_erased_below = paint_cells(wanted, dirty, row, rest_blank, best, best_places);
    PenState after = pen_state();
    if (known && !frame.fresh && shifts_ == Shifts::delete_characters) {
        // A row whose cells moved sideways (the pipe run scrolls every row a
        // glyph a frame): the terminal deletes the columns at a run's start
        // and the rest of the row follows, instead of all of it written again.
        std::vector<Cell> moved(shown, shown + columns);
        for (int start : shift_starts(dirty))
            for (int shift = 1; shift <= MOST_SHIFTED; ++shift) {
                if (!shift_left(shown, columns, start, shift, moved)) continue;
                set_pen_state(before);
                std::string alternative;
                int alternative_places = 0;
                move_to(row, start, alternative);
                if (attribute_ < 0 || background(attribute_) != 0) set_attribute(7, alternative);
                alternative += csi(shift, 'P');
                bool erased_below = paint_cells(wanted, dirty_cells(wanted, moved.data(), columns, true, frame.match),
                                                row, rest_blank, alternative, alternative_places);
                if (alternative.size() < best.size()) {
                    best = std::move(alternative);
                    best_places = alternative_places + 1;
                    best_erased_below = erased_below;
                    after = pen_state();
                }
            }
    }
    set_pen_state(after);
    codes += best;
    places += best_places;
    return best_erased_below;
}

std::vector<bool> ScreenPainter::dirty_cells(const Cell* wanted, const Cell* shown, int columns, bool known,
                                             CellMatch match) {
    std::vector<bool> dirty(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) dirty[c] = !known || !shows_already(match, wanted[c], shown[c]);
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
    return dirty;
}

// Where to try deleting columns: where the first few runs of changed cells
// start, and a column or two before (see shift_left).
std::vector<int> ScreenPainter::shift_starts(const std::vector<bool>& dirty) {
    constexpr int MOST_RUNS = 3;
    std::vector<int> starts;
    int runs = 0;
    for (int c = 0; c < static_cast<int>(dirty.size()) && runs < MOST_RUNS; ++c) {
        if (!dirty[c] || (c > 0 && dirty[c - 1])) continue;
        ++runs;
        for (int before = 0; before <= MOST_SHIFTED && before <= c; ++before) starts.push_back(c - before);
    }
    return starts;
}

// The row as the terminal shows it after deleting `shift` columns at
// `start`: the rest moves left and erased blanks come in at the end.
// False where the deletion would cut a wide glyph in two, or would move
// one onto the cursor's cell, which kitty then drops.
bool ScreenPainter::shift_left(const Cell* shown, int columns, int start, int shift, std::vector<Cell>& moved) {
    if (start + shift >= columns || shown[start].part == Cell::wide_right || shown[start + shift].part != Cell::whole)
        return false;
    std::copy(shown, shown + start, moved.begin());
    std::copy(shown + start + shift, shown + columns, moved.begin() + start);
    std::fill(moved.begin() + (columns - shift), moved.end(), Cell{});
    return true;
}

// Writes the changed cells of a row over what the terminal shows. True
// when it erased everything below as well (every row below is blank).
bool ScreenPainter::paint_cells(const Cell* wanted, const std::vector<bool>& dirty, int row, bool rest_blank,
                                std::string& codes, int& places) {
    const int columns = static_cast<int>(dirty.size());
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
        if (end > erase_from &&
            (rest_blank || std::count(dirty.begin() + std::max(c, erase_from), dirty.end(), true) >= fewest_erased_)) {
            for (int k = c; k < erase_from; ++k) put_cell(wanted[k], row, k, codes);
            move_to(row, std::max(c, erase_from), codes);
            if (background(attribute_) != 0 || attribute_ < 0) set_attribute(7, codes);
            codes += rest_blank ? ERASE_BELOW : ERASE_REST;
            return rest_blank;
        }
        for (int k = c; k < end; ++k) put_cell(wanted[k], row, k, codes);
        c = end;
    }
    return false;
}

void ScreenPainter::put_cell(const Cell& cell, int row, int column, std::string& codes) {
    if (cell.part == Cell::wide_right) return;  // written with its left half
    move_to(row, column, codes);
    if (cell.blank() ? attribute_ < 0 || background(attribute_) != background(cell.attribute)
                     : attribute_ != cell.attribute)
        set_attribute(cell.attribute, codes);
    int width = cell.part == Cell::wide_left ? 2 : 1;
    if (cell.glyph > 0xFF) {
        codes += encoding_.glyph(cell.glyph);
        // A glyph the terminal may count otherwise: the next cell is placed
        // by position.
        if (width == 1) {
            cursor_column_ = -1;
            return;
        }
    } else {
        codes += static_cast<char>(cell.glyph);
    }
    cursor_column_ = column + width;
    // At the last column the terminal waits to wrap: where the cursor goes
    // next depends on the terminal.
    if (cursor_column_ >= columns_) cursor_column_ = -1;
}

void ScreenPainter::set_attribute(int attribute, std::string& codes) {
    if (attribute == attribute_) return;
    codes += sgr_change(attribute_, attribute);
    attribute_ = attribute;
}

void ScreenPainter::move_to(int row, int column, std::string& codes) {
    if (row == cursor_row_ && column == cursor_column_) return;
    std::string best = row == 0 && column == 0 ? "\x1b[H"
                                               : "\x1b[" + std::to_string(row + 1) +
                                                     (column > 0 ? ";" + std::to_string(column + 1) : "") + "H";
    if (cursor_row_ >= 0) {
        // Along the cursor's row to the column, then up or down.
        std::string along = column == 0 && control_moves_ ? "\r" : csi(column + 1, 'G');
        auto consider = [&along](std::string move) {
            if (move.size() < along.size()) along = std::move(move);
        };
        if (cursor_column_ == column) along.clear();
        if (cursor_column_ >= 0 && column > cursor_column_) consider(csi(column - cursor_column_, 'C'));
        if (cursor_column_ >= 0 && column < cursor_column_) consider(std::string(cursor_column_ - column, '\b'));
        // In raw output a line feed only moves down, and never scrolls here.
        std::string down = row == cursor_row_ + 1 && control_moves_ ? "\n"
                           : row > cursor_row_                      ? csi(row - cursor_row_, 'B')
                           : row < cursor_row_                      ? csi(cursor_row_ - row, 'A')
                                                                    : "";
        if (down.size() + along.size() < best.size()) best = along + down;
    }
    codes += best;
    cursor_row_ = row;
    cursor_column_ = column;
}

}  // namespace qbx::platform
