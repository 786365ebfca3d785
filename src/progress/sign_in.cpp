/*
 * Asks for a save code, decodes and applies it, then asks whether the network may be used. A
 * refused code stops the dialogue early, which read() turns into the end of the game. A yes leads
 * to update_check(), which downloads the version file, cuts out its first line and raises the
 * shared `news` on that line's first byte.
 */
#include "progress/sign_in.h"

#include <algorithm>

#include "console/console.h"
#include "console/input.h"
#include "platform/file_start.h"
#include "progress/progress.h"
#include "progress/save_code.h"

namespace qbx {

std::string version_url() { return std::string("https://") + QBX_WEB_HOST + "/qbx/data.txt"; }
std::string download_page_url() { return std::string("https://") + QBX_WEB_HOST + "/qbx/down.html"; }

bool sign_in(Terminal& handle) {
    cursor(handle, true);
    cls();
    logo(handle);
    put(handle, GREY, "离线登录\n");
    put(handle, BRIGHT_GREEN, "请输入读档码(./file/userdata.txt)\n");
    const int none[3] = {0, 0, 0};
    put(handle, BRIGHT_BLUE, "初始存档码:" + out(0, 0, 0, none, none) + "\n");
    colorclear(handle);

    std::string code;
    read_word(code);
    if (input_failed()) cinclear();  // end of input: an empty code
    SavedProgress saved;
    // Decoded into a local first: apply() is reached only by an accepted code.
    if (decode(handle, code, saved) != 0) return false;
    apply(saved);

    put(handle, BRIGHT_GREEN, "是否允许游戏访问您的网络?(0否/1是)\n");
    colorclear(handle);
    read_int(ly);
    // An answer that cannot be read counts as 0, so nothing is fetched.
    if (input_failed()) {
        ly = 0;
        cinclear();
    }

    cls();
    put(handle, BRIGHT_GREEN, "资源加载中,请稍候...");
    if (ly == 1) update_check(handle, version_url());
    cls();
    return true;
}

void read(Terminal& handle) {
    if (!sign_in(handle)) throw platform::GameExit{1, "读入存档码错误,代码:0x01"};
}

void update_check(Terminal& handle, const std::string& url) {
    handle.download(url, "data.txt");
    if (announces_news(version_line(platform::read_file_start("data.txt", VERSION_LINE_LIMIT)))) news = 1;
}

std::string version_line(std::string_view file_start) {
    return std::string(file_start.substr(0, std::min(file_start.find('\n'), VERSION_LINE_LIMIT)));
}

bool announces_news(std::string_view line) {
    unsigned char first = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
    // "4.0" starts with 0x34 and is news, "3.9" with 0x33 is not.
    return first > '3' && first <= 0x7F;
}

}  // namespace qbx
