#include "hub/notice_board.h"

#include <fstream>
#include <string_view>

#include "console/console.h"
#include "hub/screens.h"
#include "platform/paths.h"

namespace qbx {
namespace {

constexpr int PAGES = 2;
constexpr size_t TITLE_BYTES = 17;

// The body's markup is read byte by byte: a glyph whose second byte is a
// marker is taken apart, so the shipped texts do without such glyphs.
void write_body(Terminal& handle, std::string_view body) {
    for (char byte : body) {
        switch (byte) {
            case ' ': put(handle, "\n"); break;
            case 'L': logo(handle); break;
            case 'D': put(handle, std::string(54, ' ')); break;
            case 'E': put(handle, std::string(49, ' ')); break;
            default: put(handle, std::string_view(&byte, 1));
        }
    }
}

void show_page(Terminal& handle, std::string_view text) {
    cls();
    put(handle, BRIGHT_BLUE, text.substr(0, TITLE_BYTES));
    put(handle, "\n");
    colorclear(handle);
    if (text.size() > TITLE_BYTES) write_body(handle, text.substr(TITLE_BYTES));
    put(handle, "\n<- A 上一页 | 下一页 D ->\n按任意键返回首页\n");
}

}  // namespace

std::string notice_in(int n) {
    std::ifstream file(platform::find_data_file(n == 1 ? "strings/notice1.qbx" : "strings/notice2.qbx"),
                       std::ios::binary);
    std::string text, line;
    while (std::getline(file, line)) {
        // A file saved with Windows line ends reads as it would there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\n";
    }
    return text;
}

void notice(Terminal& handle) {
    const std::string pages[PAGES] = {notice_in(1), notice_in(2)};
    int page = 0;
    for (;;) {
        show_page(handle, pages[page]);
        pause();
        if (key_down('A'))
            page = (page + PAGES - 1) % PAGES;
        else if (key_down('D'))
            page = (page + 1) % PAGES;
        else
            return;
    }
}

}  // namespace qbx
