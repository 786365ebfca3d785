// What every screen and level plays with: the console the player sees, the
// progress of this run and the random draws. All are owned by the game's
// entry; a Game only refers to them, so it is passed by value.
#pragma once

#include "console/console.h"
#include "levels/random.h"
#include "progress/progress.h"

namespace qbx {

struct Game {
    Console& console;
    Progress& progress;
    // Seeded with the clock on every pass of the main menu.
    Random& random;
};

inline Difficulty difficulty(Game game) { return game.progress.run.settings.difficulty; }

}  // namespace qbx
