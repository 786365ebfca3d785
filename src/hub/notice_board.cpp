/*
 * Turns a notice file into a page on the console and lets the player switch between two of them.
 * notice_text first evens out the line ends, show_page then cuts off the title by bytes, and
 * notice_body splits the rest into text and logo pieces that write_body prints in order. Both
 * files are read once on entry, so turning a page does not read them again.
 */
#include "hub/notice_board.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "hub/screens.h"

namespace qbx {
namespace {

constexpr int PAGES = 2;
// Counted in bytes, not glyphs: a shorter title would lend its colour to the start of the body, a
// longer one would lose its end to it.
constexpr size_t TITLE_BYTES = 17;

// What a logo takes on the page: seven glyphs and a line break.
constexpr size_t LOGO_BYTES = 15;

void write_body(Console& console, std::string_view body) {
    for (const NoticePiece& piece : notice_body(body)) {
        if (piece.logo)
            draw_logo(console);
        else
            put(console, piece.text);
    }
}

void show_page(Console& console, std::string_view text) {
    clear_screen(console);
    put(console, BRIGHT_BLUE, text.substr(0, TITLE_BYTES));
    put(console, "\n");
    reset_colour(console);
    if (text.size() > TITLE_BYTES) write_body(console, text.substr(TITLE_BYTES));
    put(console, "\n<- A 上一页 | 下一页 D ->\n按任意键返回首页\n");
}

}  // namespace

std::string read_notice_file(const platform::SaveFolder& folder, int n) {
    return notice_text(folder.read_data_start(n == 1 ? "strings/notice1.qbx" : "strings/notice2.qbx", NOTICE_LIMIT));
}

std::string notice_text(std::string_view file) {
    std::string text;
    while (!file.empty()) {
        // On a last line without '\n', find gives npos and min makes it the whole rest, so
        // "a\r\nb" becomes "a\nb\n".
        size_t end = std::min(file.find('\n'), file.size());
        std::string_view line = file.substr(0, end);
        // A file saved with Windows line ends reads as it would there.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text.append(line);
        text += '\n';
        file.remove_prefix(std::min(end + 1, file.size()));
    }
    return text;
}

// The markup is read byte by byte: a glyph whose second byte is a marker
// is taken apart, so the shipped texts do without such glyphs.
std::vector<NoticePiece> notice_body(std::string_view body) {
    std::vector<NoticePiece> pieces;
    size_t page = 0;
    auto text = [&](std::string_view bytes) {
        // page never passes NOTICE_LIMIT, since text is cut here and a logo is measured before it
        // is added, so the subtraction cannot wrap.
        bytes = bytes.substr(0, NOTICE_LIMIT - page);
        if (bytes.empty()) return;
        // Neighbouring text shares one piece: "abLc" gives "ab", the logo and "c".
        if (pieces.empty() || pieces.back().logo) pieces.push_back({});
        pieces.back().text.append(bytes);
        page += bytes.size();
    };
    for (char byte : body) {
        if (page >= NOTICE_LIMIT) break;
        switch (byte) {
            case ' ': text("\n"); break;
            case 'L':
                if (page + LOGO_BYTES > NOTICE_LIMIT) return pieces;
                pieces.push_back({true, {}});
                page += LOGO_BYTES;
                break;
            case 'D': text(std::string(54, ' ')); break;
            case 'E': text(std::string(49, ' ')); break;
            default: text(std::string_view(&byte, 1));
        }
    }
    return pieces;
}

void notice_board_screen(Console& console, const platform::SaveFolder& folder) {
    const std::string pages[PAGES] = {read_notice_file(folder, 1), read_notice_file(folder, 2)};
    int page = 0;
    for (;;) {
        show_page(console, pages[page]);
        wait_for_key(console);
        // PAGES is added before one is taken away, so page 0 goes to (0 + 2 - 1) % 2 = 1 and not
        // to -1.
        if (key_down(console, 'A'))
            page = (page + PAGES - 1) % PAGES;
        else if (key_down(console, 'D'))
            page = (page + 1) % PAGES;
        else
            return;
    }
}

}  // namespace qbx
