// The game from start-up to its end, on whichever terminal an entry point
// hands it: the real console, a replayed session or the browser page.
#pragma once

#include "platform/terminal.h"

namespace qbx {

// Plays until the game ends itself and returns how it ended. Whatever else
// the terminal throws (the end of a replayed script) passes through.
platform::GameExit run_game(platform::Terminal& terminal);

}  // namespace qbx
