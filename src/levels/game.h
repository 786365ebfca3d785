// What every screen and level plays with: the console the player sees and
// the progress of this run. Both are owned by the game's entry; a Game only
// refers to them, so it is passed by value.
#pragma once

#include "console/console.h"
#include "progress/progress.h"

namespace qbx {

struct Game {
    Console& console;
    Progress& progress;
};

inline Difficulty difficulty(Game game) { return game.progress.run.settings.difficulty; }

}  // namespace qbx
