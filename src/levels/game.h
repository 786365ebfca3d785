// What every screen and level plays with: the console the player sees, the
// progress of this run, the random draws and the folder of the game's
// files. All are owned by the game's entry; a Game only refers to them, so
// it is passed by value.
#pragma once

#include "console/console.h"
#include "levels/random.h"
#include "platform/save_folder.h"
#include "progress/progress.h"

namespace qbx {

struct Game {
    Console& console;
    Progress& progress;
    // Seeded with the clock on every pass of the main menu.
    Random& random;
    // The save, the version file and the first place of the notice pages.
    const platform::SaveFolder& folder;
};

inline Difficulty difficulty(Game game) { return game.progress.run.settings.difficulty; }

}  // namespace qbx
