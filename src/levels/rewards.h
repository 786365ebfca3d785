// What the progress record did, told on screen: coins paid, an achievement
// won, a save that failed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "levels/catalog.h"
#include "levels/game.h"

namespace qbx {

// "恭喜获得:[金币]xN" in dark yellow, on a line of its own; the colour stays
// set.
void tell_coins(Console& console, int coins);

// The red line that still shows the code the save file could not take.
void tell_save_failure(Console& console, const std::string& code);

// An achievement a first clear gives with its coins, and its line.
struct ClearAchievement {
    bool Achievements::*flag;
    std::string_view line;  // in bright green
};

// The first clear of `level` in the record and on screen: its reward, the
// achievement's line, a failed save's warning. The award's colour stays
// set for the level's closing line, also after that warning.
void reward_first_clear(Game game, const Level& level, std::optional<ClearAchievement> with = {});

}  // namespace qbx
