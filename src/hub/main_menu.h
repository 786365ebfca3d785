// The hub: start-up and the main menu loop.
#pragma once

#include "levels/game.h"

namespace qbx {

// One pass of the menu: draw, wait for a key, run every test in order.
void menu_pass(Game game);

// The sign-in, then the menu for ever, with a fresh progress record; the
// game ends only by GameExit.
[[noreturn]] void sign_in_then_menu(Terminal& terminal);

}  // namespace qbx
