// Entry of the web edition: the game on the page's terminal. The page
// shows why the game ended; there is no terminal to restore.
#include <exception>
#include <string>

#include "platform/ansi/encoding.h"
#include "platform/exit_status.h"
#include "platform/save_folder.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_terminal.h"
#include "progress/save_code.h"
#include "run_game.h"

int main() {
    int status = 0;
    std::string shown;
    try {
        // The game's files lie in the page's in-memory folder, the save kept
        // in the browser's storage too.
        const qbx::platform::SaveFolder folder;
        qbx::platform::WebTerminal terminal(folder.path_of(qbx::SAVE_FILE).string());
        qbx::platform::GameExit end = qbx::run_game(terminal, folder);
        status = end.status;
        shown = qbx::platform::TerminalEncoding("UTF-8").convert(end.message);
    } catch (const std::exception& error) {
        status = qbx::platform::exit_status::failed;
        shown = error.what();
    }
    qbx_page_game_over(status, shown.c_str());
    return status;
}
