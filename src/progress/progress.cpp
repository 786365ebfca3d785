#include "progress/progress.h"

#include "console/console.h"
#include "progress/save_code.h"

namespace qbx {

int coin = 0;
int ac[3] = {0, 0, 0};
int cs[3] = {0, 0, 0};
int shop[2] = {0, 0};
int c[4] = {0, 2, 0, 0};
int ly = 0;
int news = 0;
int test_2_8 = 0;

namespace {

// The award's colour stays set for the level's closing line, also after
// a failed save has printed its warning.
void save(Terminal& handle, const std::string& code) {
    if (!save_progress(handle, code)) color(handle, DARK_YELLOW);
}

}  // namespace

void reset_progress() {
    coin = 0;
    ac[0] = ac[1] = ac[2] = 0;
    cs[0] = cs[1] = cs[2] = 0;
    shop[0] = shop[1] = 0;
    c[0] = 0, c[1] = 2, c[2] = 0, c[3] = 0;
    ly = news = test_2_8 = 0;
}

void get_coin(Terminal& handle, int n) {
    put(handle, "\n");
    put(handle, DARK_YELLOW, "恭喜获得:[金币]x");
    put(handle, n);
    put(handle, "\n");
    coin += n;
}

bool first_clear(Terminal& handle, int level, int amount, const std::function<void()>& before_save) {
    if (level <= 7) {
        if (cs[1] != level - 1) return false;
        cs[1] = level;
        get_coin(handle, amount);
        if (before_save) before_save();
        save(handle, out(coin, level, 0, ac, shop));
        return true;
    }
    if (cs[2] != 0) return false;
    get_coin(handle, amount);
    if (before_save) before_save();
    save(handle, out(coin, 7, 1, ac, shop));
    cs[2] = 1;
    return true;
}

}  // namespace qbx
