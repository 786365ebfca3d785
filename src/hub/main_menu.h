// The hub: start-up and the main menu loop.
#pragma once

#include "platform/terminal.h"

namespace qbx {

// One pass of the menu: draw, wait for a key, run every test in order.
void menu_pass(platform::Terminal& handle, platform::Terminal& window);

// Start-up and the endless menu loop; the game ends only by GameExit.
[[noreturn]] void main(platform::Terminal& handle, platform::Terminal& window);

}  // namespace qbx
