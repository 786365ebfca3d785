// The progress record: the whole state of a run, shared by every screen.
#pragma once

#include <functional>

#include "platform/terminal.h"

namespace qbx {

extern int coin;      // coins held
extern int ac[3];     // achievements
extern int cs[3];     // levels cleared: cs[1] chapter one, cs[2] chapter two
extern int shop[2];   // purchases: shop[0] energy shotgun, shop[1] energy shield
extern int c[4];      // settings: c[1] difficulty, c[2] hide story, c[3] show all level names
extern int ly;        // the network answer
extern int news;      // 1 once the version file announced a newer version
extern int test_2_8;  // debug mode of level 8

// Back to the values of a fresh program start.
void reset_progress();

// "恭喜获得:[金币]xN" in dark yellow (left set), and the coins.
void get_coin(platform::Terminal& handle, int n);

// The bookkeeping after a clear of chapter-one level 1..7 (`level`) or the
// chapter-two level (8): on its first clear in order it advances the
// counter, pays `amount` and saves; `before_save` runs between the coins
// and the save, so that what it awards is in the saved code. Returns
// whether it was the first clear.
bool first_clear(platform::Terminal& handle, int level, int amount, const std::function<void()>& before_save = {});

}  // namespace qbx
