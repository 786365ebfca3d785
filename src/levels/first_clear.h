// The bookkeeping of a level's first clear, in the progress record.
#pragma once

#include "levels/catalog.h"
#include "platform/save_folder.h"
#include "progress/progress.h"

namespace qbx {

// What a first clear did, for the screen to tell in this order: the coins
// paid, the achievement won with them, the save.
struct FirstClear {
    bool first = false;  // nothing else happened when false
    int coins = 0;
    bool achievement_won = false;
    SaveResult save;
};

// After a clear of `level`: on its first clear in order it advances its
// chapter's count, pays the level's reward, gives `with` (when one is
// named) and saves into `folder`, so that the saved code carries the
// achievement.
FirstClear first_clear(Progress& progress, const platform::SaveFolder& folder, const Level& level,
                       bool Achievements::*with = nullptr);

}  // namespace qbx
