/*
 * Breaks a message into lines, sizes and centres a box for them, and paints that box into a grid.
 * The layout is worked out first, and the drawing takes its lines, width and position as they are,
 * so both need the same screen size. Positions in the layout count from 1, those in the grid from
 * 0.
 */
#include "platform/message_box.h"

#include <algorithm>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

// Where the text starts in the box: margin 2, mark 3, gap 2.
constexpr int TEXT_OFFSET = 7;
constexpr int RIGHT_MARGIN = 3;
constexpr int MIN_WIDTH = 30;
constexpr std::string_view OK_BUTTON = "[ 确定 ]";

// Console attributes: bright white on blue, black on light grey, bright
// white on red.
constexpr int TITLE_COLOUR = 0x1F;
constexpr int BODY_COLOUR = 0x70;
constexpr int MARK_COLOUR = 0x4F;
constexpr int BUTTON_COLOUR = 0x1F;

// Splits a line into pieces of at most `columns`, never inside a glyph.
void wrap(std::string_view line, int columns, std::vector<std::string>& lines) {
    std::string piece;
    int width = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = is_gbk_lead(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
        int w = static_cast<int>(n);
        // A glyph wider than the whole line still goes into an empty piece; without that check, a
        // room of one column would put an empty line before the first such glyph.
        if (width + w > columns && !piece.empty()) {
            lines.push_back(piece);
            piece.clear();
            width = 0;
        }
        piece.append(line.substr(i, n));
        width += w;
        i += n;
    }
    // Pushed even when empty, so that a blank line in the text keeps its row.
    lines.push_back(piece);
}

}  // namespace

BoxLayout layout_message_box(std::string_view caption, std::string_view text, ScreenSize screen) {
    BoxLayout box;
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
    // The screen wins over the minimum: on 20 columns the box is 20 wide, not 30.
    box.width = std::min(box.width, std::max(1, screen.columns));
    box.top = std::max(1, (screen.rows - box.height()) / 2 + 1);
    // On 80 columns a box 30 wide gets (80 - 30) / 2 + 1 = 26.
    box.left = std::max(1, (screen.columns - box.width) / 2 + 1);
    return box;
}

void draw_message_box(Grid& screen, std::string_view caption, const BoxLayout& box, const GlyphColumns& columns) {
    const int top = box.top - 1;
    const int left = box.left - 1;
    const int bottom = top + box.height() - 1;
    const std::string blank(box.width, ' ');
    // The background goes first, since the caption, mark, text and button are written over it.
    for (int row = top; row <= bottom; ++row)
        put_text(screen, row, left, blank, row == top ? TITLE_COLOUR : BODY_COLOUR, columns);
    put_text(screen, top, left + 2, caption, TITLE_COLOUR, columns);
    put_text(screen, top + 2, left + 2, " X ", MARK_COLOUR, columns);
    for (std::size_t i = 0; i < box.lines.size(); ++i)
        put_text(screen, top + 2 + static_cast<int>(i), left + TEXT_OFFSET, box.lines[i], BODY_COLOUR, columns);
    put_text(screen, bottom - 1, left + (box.width - gbk_columns(OK_BUTTON)) / 2, OK_BUTTON, BUTTON_COLOUR, columns);
}

}  // namespace qbx::platform
