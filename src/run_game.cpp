#include "run_game.h"

#include "console/console.h"
#include "hub/main_menu.h"

namespace qbx {

platform::GameExit run_game(platform::Terminal& terminal) {
    set_terminal(&terminal);
    try {
        main(terminal, terminal);
    } catch (const platform::GameExit& end) {
        return end;
    }
}

}  // namespace qbx
