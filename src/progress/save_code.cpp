#include "progress/save_code.h"

#include <algorithm>

#include "console/console.h"
#include "progress/progress.h"

namespace qbx {
namespace {

int bit(int flag, int value) { return flag == 1 ? value : 0; }

// The character at `pos`, or 0 past the end of the typed text.
char at(const std::string& code, size_t pos) { return pos < code.size() ? code[pos] : '\0'; }

// "0" is 0, a to g are 1 to 7; anything else is -1.
int level_count(char ch) {
    if (ch == '0') return 0;
    if (ch >= 'a' && ch <= 'g') return ch - 'a' + 1;
    return -1;
}

}  // namespace

char ac_change(const int ac[3]) {
    return ac_SET[(bit(ac[0], 1) + bit(ac[1], 2) + bit(ac[2], 4)) % ac_SET.size()];
}

char shop_change(const int shop[2]) {
    return shop_SET[(bit(shop[0], 1) + bit(shop[1], 2)) % shop_SET.size()];
}

std::string out(int coin, int levels1, int levels2, const int ac[3], const int shop[2]) {
    // Counts of 260 and more keep the top character (250): the code stays
    // five characters long.
    int tens = std::clamp(coin / 10, 0, static_cast<int>(C_O_I_N.size()) - 1);
    auto level = [](int n) { return CN1[std::clamp(n, 0, static_cast<int>(CN1.size()) - 1)]; };
    std::string code;
    code += C_O_I_N[tens];
    code += level(levels1);
    code += ac_change(ac);
    code += shop_change(shop);
    code += level(levels2);
    return code;
}

int in_coin(const std::string& code) {
    size_t index = C_O_I_N.find(at(code, 0));
    return index == std::string_view::npos || at(code, 0) == '\0' ? 0 : static_cast<int>(index) * 10;
}

void char_change(char ch, int* flags, int count, Terminal& handle) {
    char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    size_t index = upper == '\0' ? std::string_view::npos : ac_SET.find(upper);
    if (index == std::string_view::npos) {
        put(handle, BRIGHT_RED, "读入数据错误,请检查你的输入\n");
        wait(1);
        colorclear(handle);
        std::fill(flags, flags + count, 0);
        return;
    }
    for (int i = 0; i < count; ++i) flags[i] = (index >> i) & 1;
}

int decode(Terminal& handle, const std::string& code, SavedProgress& into) {
    into.coin = in_coin(code);
    char_change(at(code, 2), into.ac, 3, handle);
    char_change(at(code, 3), into.shop, 2, handle);
    into.cs1 = level_count(at(code, 1));
    into.cs2 = level_count(at(code, 4));
    if (into.cs1 < 0 || into.cs2 < 0) {
        put(handle, BRIGHT_RED, "读入存档码错误,代码:0x01\n");
        wait(1);
        colorclear(handle);
        return 1;
    }
    return 0;
}

void apply(const SavedProgress& saved) {
    coin = saved.coin;
    std::copy(saved.ac, saved.ac + 3, ac);
    std::copy(saved.shop, saved.shop + 2, shop);
    cs[1] = saved.cs1;
    cs[2] = saved.cs2;
}

bool save_progress(Terminal& handle, const std::string& code) {
    if (output(code)) return true;
    put(handle, BRIGHT_RED, "存档失败:无法写入./file/userdata.txt,请记下你的存档码:" + code + "\n");
    return false;
}

}  // namespace qbx
