// The game from start-up to its end, on whichever terminal an entry point
// hands it: the real console, a replayed session or the browser page.
#pragma once

#include "platform/save_folder.h"
#include "platform/terminal.h"

namespace qbx {

// Plays until the game ends itself and returns how it ended, with the
// game's files in `folder`. Whatever else the terminal throws (the end of a
// replayed script) passes through.
platform::GameExit run_game(platform::Terminal& terminal, const platform::SaveFolder& folder);

}  // namespace qbx
