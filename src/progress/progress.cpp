/*
 * Changes the coin total and finds the cleared-level count of a chapter.
 */
#include "progress/progress.h"

#include <cassert>

namespace qbx {

void add_coins(SavedProgress& saved, int coins) { saved.coins += coins; }

// The reference is the record's own field, so assigning to it changes the save.
int& cleared_in(SavedProgress& saved, int chapter) {
    assert(chapter == 1 || chapter == 2);
    return chapter == 1 ? saved.chapter_one_cleared : saved.chapter_two_cleared;
}

int cleared_in(const SavedProgress& saved, int chapter) {
    assert(chapter == 1 || chapter == 2);
    return chapter == 1 ? saved.chapter_one_cleared : saved.chapter_two_cleared;
}

}  // namespace qbx
