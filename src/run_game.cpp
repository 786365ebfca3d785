/*
 * Turns the GameExit thrown out of sign-in or menu into a plain return value.
 */
#include "run_game.h"

#include "hub/main_menu.h"

namespace qbx {

platform::GameExit run_game(platform::Terminal& terminal, const platform::SaveFolder& folder) {
    try {
        sign_in_then_menu(terminal, folder);
    } catch (const platform::GameExit& end) {
        return end;
    }
}

}  // namespace qbx
