#include "progress/progress.h"

#include "progress/save_code.h"

namespace qbx {

void add_coins(SavedProgress& saved, int coins) { saved.coins += coins; }

FirstClear first_clear(Progress& progress, int level, int coins, bool Achievements::*with) {
    SavedProgress& saved = progress.saved;
    // The code of a chapter-one clear says nothing of chapter two, and the
    // chapter-two clear writes chapter one as finished.
    int chapter_one = level <= 7 ? level : 7;
    int chapter_two = level <= 7 ? 0 : 1;
    if (level <= 7 ? saved.chapter_one_cleared != level - 1 : saved.chapter_two_cleared != 0) return {};
    if (level <= 7) saved.chapter_one_cleared = level;
    FirstClear clear;
    clear.first = true;
    clear.coins = coins;
    add_coins(saved, coins);
    if (with) {
        saved.achievements.*with = true;
        clear.achievement_won = true;
    }
    SavedProgress written = saved;
    written.chapter_one_cleared = chapter_one;
    written.chapter_two_cleared = chapter_two;
    clear.save = save(written);
    if (level > 7) saved.chapter_two_cleared = 1;
    return clear;
}

}  // namespace qbx
