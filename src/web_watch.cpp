#include "web_watch.h"

#include <filesystem>
#include <optional>

#include "platform/ansi/encoding.h"
#include "platform/exit_status.h"
#include "platform/replay/session_script.h"
#include "platform/save_folder.h"
#include "platform/web/viewer_bridge.h"
#include "platform/web/web_view_console.h"
#include "run_game.h"
#include "watch/recorded_run.h"
#include "watch/viewer.h"
#include "watch/watch_loop.h"

namespace qbx {
namespace {

namespace exit_status = platform::exit_status;

// The run's save and version files, apart from the player's (which the
// page keeps in the browser's storage, not here).
constexpr const char* SCRATCH_FOLDER = "/watched-run";

int refuse(int status, const std::string& why) {
    qbx_viewer_refused(status, why.c_str());
    return status;
}

}  // namespace

// A link or a file comes from anyone: it is read with the limits of any
// session, and a run whose screens differ from the check values it
// carries (tampered with, or from another version of the game) is shown
// not at all rather than up to where it differs.
int watch_in_page(const std::string& recording) {
    std::error_code error;
    std::filesystem::create_directories(SCRATCH_FOLDER, error);
    if (error) return refuse(exit_status::cannot_start, "no folder to play the recording in");
    const platform::SaveFolder folder(SCRATCH_FOLDER);
    const platform::TerminalEncoding encoding("UTF-8");
    std::optional<RecordedRun> run;
    try {
        run = RecordedRun::play(
            recording, [&folder](platform::Terminal& terminal) { run_game(terminal, folder); },
            [&encoding](std::uint16_t glyph) { return encoding.columns(glyph); });
    } catch (const platform::SessionSyntaxError& syntax) {
        return refuse(exit_status::replay_mismatch, syntax.what());
    } catch (const std::exception& error) {  // the game's own trouble, not the recording's
        return refuse(exit_status::failed, error.what());
    }
    if (!run->stopped_because().empty()) return refuse(exit_status::replay_mismatch, run->stopped_because());
    Viewer viewer(*run, DEFAULT_IDLE_LIMIT_MS);
    platform::WebViewConsole console;
    watch(viewer, console);
    qbx_viewer_ended(run_summary(*run).c_str());
    return 0;
}

}  // namespace qbx
