/*
 * Checks a recording file, plays it through the game in a temporary folder, and then shows the
 * kept frames at the viewer's pace. The file and the terminal are checked before the game runs,
 * and the console opens only once the frames exist. A run that stopped early is still watched as
 * far as it goes; the reason and the exit status come after the summary.
 */
#include "watch_recording.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "platform/exit_status.h"
#include "platform/program_console.h"
#include "platform/replay/session_script.h"
#include "platform/stdio_stream.h"
#include "run_game.h"
#include "tell_error.h"
#include "watch/recorded_run.h"
#include "watch/viewer.h"
#include "watch/watch_loop.h"

namespace qbx {
namespace {

namespace exit_status = platform::exit_status;
namespace fs = std::filesystem;

// No recording of a whole game comes near this.
constexpr std::uintmax_t LARGEST_RECORDING = 16 * 1024 * 1024;

// Tells the message and hands the status back, so a caller can refuse in one return.
int refuse(int status, const std::string& message) {
    tell_error(message);
    return status;
}

// The run is played in a folder of its own: the save and version files it
// writes are not the player's.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        for (unsigned n = 0; !error && n < 100; ++n) {
            path_ = fs::temp_directory_path(error) / ("qbx-watch-" + std::to_string(std::random_device{}()));
            // A name already taken gives false without an error, and another number is tried; an
            // error ends the loop. The path survives only for a folder created here, so leave
            // never removes one that was there before.
            if (!error && fs::create_directory(path_, error)) break;
            path_.clear();
        }
        if (error) leave();
    }
    ~ScratchFolder() { leave(); }
    bool made() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

private:
    void leave() {
        if (path_.empty()) return;
        // With an error code remove_all reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code error;
        fs::remove_all(path_, error);
        path_.clear();
    }

    fs::path path_;
};

}  // namespace

int watch_recording(const std::string& path, long long idle_limit_ms) {
    const std::string name = platform::printable(path);
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return refuse(exit_status::cannot_start, "--watch needs a recording, and '" + name + "' is " +
                                                     (path.empty()              ? "no name"
                                                      : fs::exists(path, error) ? "not a regular file"
                                                                                : "not there"));
    if (fs::file_size(path, error) > LARGEST_RECORDING)
        return refuse(exit_status::cannot_start, name + " is too large to be a recording");
    if (const std::string why = platform::cannot_watch_here(); !why.empty())
        return refuse(exit_status::cannot_start, why);
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) return refuse(exit_status::cannot_start, "cannot read " + name);

    std::optional<RecordedRun> run;
    try {
        // The folder is needed only while the game plays. It goes when this block is left, by an
        // exception too, while the run outside the block keeps its frames.
        ScratchFolder scratch;
        if (!scratch.made()) return refuse(exit_status::cannot_start, "no folder to play the recording in");
        const platform::SaveFolder folder(scratch.path());
        run = RecordedRun::play(
            text.str(), [&folder](platform::Terminal& terminal) { run_game(terminal, folder); },
            platform::view_glyph_columns());
    } catch (const platform::SessionSyntaxError& syntax) {
        return refuse(exit_status::replay_mismatch, name + ": " + syntax.what());
    } catch (const std::bad_alloc&) {
        return refuse(exit_status::cannot_start, name + ": out of memory");
    }
    {
        // This block destroys the console before the summary and any message are written.
        Viewer viewer(*run, idle_limit_ms);
        const std::unique_ptr<platform::ViewConsole> console = platform::open_view_console();
        watch(viewer, *console);
    }
    platform::write_all(stdout, run_summary(*run));
    if (run->stopped_because().empty()) return 0;
    return refuse(exit_status::replay_mismatch, name + ": " + run->stopped_because());
}

}  // namespace qbx
