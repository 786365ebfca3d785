/*
 * Makes a message box for the terminal in two steps, and writes nothing itself. The layout step
 * wraps the text to the window and works out size and centred place; the drawing step turns that
 * layout into one string of cursor moves, colours and text. Widths are counted on the GBK text,
 * and conversion to the terminal's encoding comes only as each piece is drawn.
 */
#include "platform/posix/message_box.h"

#include <algorithm>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

// Where the text starts in the box: margin 2, mark 3, gap 2.
constexpr int TEXT_OFFSET = 7;
constexpr int RIGHT_MARGIN = 3;
constexpr int MIN_WIDTH = 30;
constexpr std::string_view OK_BUTTON = "[ 确定 ]";

constexpr std::string_view TITLE_COLOUR = "\x1b[0;1;97;44m";
constexpr std::string_view BODY_COLOUR = "\x1b[0;30;47m";
constexpr std::string_view MARK_COLOUR = "\x1b[0;1;97;41m";
constexpr std::string_view BUTTON_COLOUR = "\x1b[0;97;44m";

// Splits a line into pieces of at most `columns`, never inside a glyph.
void wrap(std::string_view line, int columns, std::vector<std::string>& out) {
    std::string piece;
    int width = 0;
    for (std::size_t i = 0; i < line.size();) {
        // A GBK pair takes two bytes and two columns, so the byte count serves as the width too. A
        // lead byte with nothing after it counts as one.
        std::size_t n = is_gbk_lead(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
        int w = static_cast<int>(n);
        // The check for an empty piece lets a glyph wider than the room stand alone: with one
        // column, a two-column glyph is kept rather than preceded by an empty piece.
        if (width + w > columns && !piece.empty()) {
            out.push_back(piece);
            piece.clear();
            width = 0;
        }
        piece.append(line.substr(i, n));
        width += w;
        i += n;
    }
    // Reached for an empty line as well, so a blank line in the text keeps its row in the box.
    out.push_back(piece);
}

std::string move_to(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

BoxLayout layout_message_box(std::string_view caption, std::string_view text, ScreenSize screen) {
    BoxLayout box;
    // A window of 80 columns leaves 80 - 7 - 3 = 70 for text; a very narrow one still gives 1.
    int room = std::max(1, screen.columns - TEXT_OFFSET - RIGHT_MARGIN);
    for (std::size_t start = 0;;) {
        auto nl = text.find('\n', start);
        wrap(text.substr(start, nl == std::string_view::npos ? nl : nl - start), room, box.lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    int text_width = 0;
    for (const auto& line : box.lines) text_width = std::max(text_width, gbk_columns(line));
    box.width = std::max({MIN_WIDTH, TEXT_OFFSET + text_width + RIGHT_MARGIN, gbk_columns(caption) + 4});
    box.width = std::min(box.width, std::max(1, screen.columns));
    box.top = std::max(1, (screen.rows - box.height()) / 2 + 1);
    // Terminal columns count from 1: a box 30 wide in 80 columns starts at (80 - 30) / 2 + 1 = 26.
    box.left = std::max(1, (screen.columns - box.width) / 2 + 1);
    return box;
}

// Every piece is placed by cursor position, so a glyph the terminal shows
// narrower or wider than counted cannot push the frame out of line.
std::string draw_message_box(std::string_view caption, const BoxLayout& box, const TerminalEncoding& encoding) {
    // Hides the cursor, and nothing here shows it again; that is left to the caller.
    std::string out = "\x1b[?25l";
    const std::string blank(box.width, ' ');
    const int bottom = box.top + box.height() - 1;
    for (int row = box.top; row <= bottom; ++row) {
        out += move_to(row, box.left);
        out += row == box.top ? TITLE_COLOUR : BODY_COLOUR;
        out += blank;
    }
    out += move_to(box.top, box.left + 2) + std::string(TITLE_COLOUR) + encoding.convert(caption);
    out += move_to(box.top + 2, box.left + 2) + std::string(MARK_COLOUR) + " X ";
    for (std::size_t i = 0; i < box.lines.size(); ++i) {
        out += move_to(box.top + 2 + static_cast<int>(i), box.left + TEXT_OFFSET);
        out += BODY_COLOUR;
        out += encoding.convert(box.lines[i]);
    }
    int button_left = box.left + (box.width - gbk_columns(OK_BUTTON)) / 2;
    out += move_to(bottom - 1, button_left) + std::string(BUTTON_COLOUR) + encoding.convert(OK_BUTTON);
    out += "\x1b[0m";
    return out;
}

}  // namespace qbx::platform
