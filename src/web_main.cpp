// Entry of the web edition: the game on the page's terminal. The page
// shows why the game ended; there is no terminal to restore.
#include <exception>
#include <string>

#include "platform/ansi/encoding.h"
#include "platform/exit_status.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_terminal.h"
#include "run_game.h"

int main() {
    int status = 0;
    std::string shown;
    try {
        qbx::platform::WebTerminal terminal;
        qbx::platform::GameExit end = qbx::run_game(terminal);
        status = end.status;
        shown = qbx::platform::TerminalEncoding("UTF-8").convert(end.message);
    } catch (const std::exception& error) {
        status = qbx::platform::exit_status::failed;
        shown = error.what();
    }
    qbx_page_game_over(status, shown.c_str());
    return status;
}
