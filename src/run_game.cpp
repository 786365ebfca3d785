/*
 * Turns the GameExit that ends a game into an ordinary return value.
 */
#include "run_game.h"

#include "hub/main_menu.h"

namespace qbx {

platform::GameExit run_game(platform::Terminal& terminal) {
    try {
        sign_in_then_menu(terminal);
    } catch (const platform::GameExit& end) {
        return end;
    }
}

}  // namespace qbx
