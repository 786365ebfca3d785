// Entry of the web edition: the game on the page's terminal, recorded as it
// is played for the page to share, or the viewer of a recorded run when
// the page was opened to watch one. The page shows why the game ended;
// there is no terminal to restore.
#include <emscripten.h>

#include <exception>
#include <string>

#include "platform/ansi/encoding.h"
#include "platform/exit_status.h"
#include "platform/replay/recording_terminal.h"
#include "platform/save_folder.h"
#include "platform/web/page_bridge.h"
#include "platform/web/page_recording.h"
#include "platform/web/viewer_bridge.h"
#include "platform/web/web_terminal.h"
#include "progress/save_code.h"
#include "run_game.h"
#include "web_watch.h"

int main() {
    const int watched = qbx_viewer_recording_length();
    if (watched == -2) return qbx::platform::exit_status::replay_mismatch;
    if (watched >= 0) {
        std::string recording(static_cast<std::size_t>(watched), '\0');
        qbx_viewer_take_recording(recording.data(), watched);
        return qbx::watch_in_page(recording);
    }
    int status = 0;
    std::string shown;
    try {
        // The game's files lie in the page's in-memory folder, the save kept
        // in the browser's storage too.
        const qbx::platform::SaveFolder folder;
        qbx::platform::WebTerminal terminal(folder.path_of(qbx::SAVE_FILE).string());
        qbx::platform::PageRecording recording;
        qbx::platform::RecordingTerminal recorder(terminal, recording,
                                                  [] { return static_cast<long long>(emscripten_get_now()); });
        qbx::platform::GameExit end = qbx::run_game(recorder, folder);
        status = end.status;
        shown = qbx::platform::TerminalEncoding("UTF-8").convert(end.message);
    } catch (const std::exception& error) {
        status = qbx::platform::exit_status::failed;
        shown = error.what();
    }
    qbx_page_game_over(status, shown.c_str());
    return status;
}
