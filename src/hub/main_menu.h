// The hub: start-up and the main menu loop.
#pragma once

#include "levels/game.h"

namespace qbx {

// One pass of the menu: draw, wait for a key, run every test in order.
void menu_pass(Game game);

// The sign-in, then the menu for ever, with a fresh progress record and
// the game's files in `folder`; the game ends only by GameExit.
[[noreturn]] void sign_in_then_menu(Terminal& terminal, const platform::SaveFolder& folder);

}  // namespace qbx
