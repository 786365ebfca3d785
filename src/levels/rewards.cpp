/*
 * Prints what a first clear earned, after the record has been updated.
 */
#include "levels/rewards.h"

#include "levels/first_clear.h"

namespace qbx {

void tell_coins(Console& console, int coins) {
    put(console, "\n");
    put(console, DARK_YELLOW, "恭喜获得:[金币]x");
    put(console, coins);
    put(console, "\n");
}

void tell_save_failure(Console& console, const std::string& code) {
    put(console, BRIGHT_RED, "存档失败:无法写入./file/userdata.txt,请记下你的存档码:" + code + "\n");
}

void reward_first_clear(Game game, const Level& level, std::optional<ClearAchievement> with) {
    FirstClear clear = first_clear(game.progress, game.folder, level, with ? with->flag : nullptr);
    // A repeat clear prints nothing.
    if (!clear.first) return;
    tell_coins(game.console, clear.coins);
    // `with` is read unchecked, so achievement_won must stay false when a null flag was passed.
    if (clear.achievement_won) put(game.console, BRIGHT_GREEN, with->line);
    if (!clear.save.written) {
        tell_save_failure(game.console, clear.save.code);
        // The warning left red set; the closing line expects the award's colour.
        set_colour(game.console, DARK_YELLOW);
    }
}

}  // namespace qbx
