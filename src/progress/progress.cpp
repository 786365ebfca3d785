#include "progress/progress.h"

#include "progress/save_code.h"

namespace qbx {
namespace {

constexpr int CHAPTER_ONE_LEVELS = 7;

}  // namespace

void add_coins(SavedProgress& saved, int coins) { saved.coins += coins; }

FirstClear first_clear(Progress& progress, int level, int coins, bool Achievements::*with) {
    SavedProgress& saved = progress.saved;
    const bool chapter_one = level <= CHAPTER_ONE_LEVELS;
    if (chapter_one ? saved.chapter_one_cleared != level - 1 : saved.chapter_two_cleared != 0) return {};
    if (chapter_one)
        saved.chapter_one_cleared = level;
    else
        saved.chapter_two_cleared = 1;
    add_coins(saved, coins);
    if (with) saved.achievements.*with = true;
    // The code of a chapter-one clear says nothing of chapter two, and the
    // chapter-two clear writes chapter one as finished.
    SavedProgress written = saved;
    written.chapter_one_cleared = chapter_one ? level : CHAPTER_ONE_LEVELS;
    written.chapter_two_cleared = chapter_one ? 0 : 1;
    return {.first = true, .coins = coins, .achievement_won = with != nullptr, .save = save(written)};
}

}  // namespace qbx
