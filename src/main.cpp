// Program entry: picks the terminal (the real one, or a replayed session),
// runs the game and turns its end into an exit status.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/exit_status.h"
#include "platform/gbk.h"
#include "platform/paths.h"
#include "platform/program_console.h"
#include "platform/replay/recording_terminal.h"
#include "platform/replay/virtual_terminal.h"
#include "platform/save_folder.h"
#include "platform/stdio_stream.h"
#include "platform/wrap_words.h"
#include "progress/save_code.h"
#include "progress/version_file.h"
#include "run_game.h"
#include "tell_error.h"
#include "watch/viewer.h"
#include "watch_recording.h"

namespace {

using qbx::tell_error;
using qbx::platform::cannot_record_to;
using qbx::platform::GameExit;
using qbx::platform::on_terminal;
using qbx::platform::output_open;
namespace exit_status = qbx::platform::exit_status;

const char* const USAGE =
    "usage: qbx [--record FILE]\n"
    "       qbx --replay FILE [--colors] [--summary]\n"
    "       qbx --watch FILE [--idle-limit S]\n"
    "       qbx --keys | --help | --version\n"
    "\n"
    "  (no option)      play in this terminal\n"
    "  --record FILE    play, and record the run to FILE: the keys, and how long\n"
    "                   you took at each wait (send the file to share the run)\n"
    "  --watch FILE     watch a recorded run here, as it was played. Keys: Space\n"
    "                   pause, + - speed, . , a frame on/back, n p next/previous\n"
    "                   level, 1-9 a level, 0 or Home the start, ? status, q quit\n"
    "  --idle-limit S   with --watch: no wait plays longer than S seconds (2)\n"
    "  --replay FILE    play the session FILE without a terminal and print every\n"
    "                   screen the player would have seen (UTF-8)\n"
    "  --colors         with --replay: mark colours as {N} (console attribute)\n"
    "  --summary        with --replay: of real-time play (the pipe run) print only\n"
    "                   the screens where it waits and ends, not every frame\n"
    "  --keys           tell how this terminal reports held keys\n"
    "  --help, -h       this text\n"
    "  --version        the game's version\n";

// Where the save goes when the game is started here: the save file lies in
// the folder the game runs in, wherever the game itself is installed.
std::string save_file_note(const qbx::platform::SaveFolder& folder) {
    std::error_code error;
    const std::filesystem::path file = folder.path_of(qbx::SAVE_FILE);
    std::filesystem::path save = std::filesystem::absolute(file, error);
    return "Save file: " + qbx::platform::printable_path(error ? file : save) +
           "\n  (digit key 0 on the main menu, and every first clear of a level, writes\n"
           "  your save code there: qbx saves in the folder it is started in)\n";
}

// The game has no quit key of its own: it ends as a console program does.
const char* const QUITTING =
    "To quit: Ctrl+C at any moment, or close the window. What you have won is\n"
    "kept in your save code (digit key 0 on the main menu writes it).\n";

// Mistakes in the options or in what they name, or nowhere to write: the
// program cannot start what it was asked to.
int cannot_start(const std::string& message) {
    tell_error(message);
    return exit_status::cannot_start;
}

// Plays a session file; 0 when it ran out normally, the game's status when
// the game ended itself, replay_mismatch when the script and the game
// disagree, cannot_start when there is no session to read, nowhere to
// write the replay or no memory left for it.
int replay(const qbx::platform::SaveFolder& folder, const std::string& path, bool colors, bool summary) {
    using qbx::platform::printable;
    if (!output_open()) {
        return cannot_start("standard output is closed: nowhere to write the replay");
    }
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        const char* what = path.empty()                           ? "no name"
                           : std::filesystem::exists(path, error) ? "not a regular file"
                                                                  : "not there";
        return cannot_start("--replay needs a session file, and '" + printable(path) + "' is " + what);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return cannot_start("cannot read " + printable(path));
    }
    // The screens are compared byte for byte.
    qbx::platform::write_output_unchanged();
    qbx::platform::StdioBuffer output_buffer(stdout);
    std::ostream output(&output_buffer);
    int status = 0;
    try {
        // Read twice: once for its syntax errors, before any screen; then as
        // it is played, never held whole.
        qbx::platform::check_session(file);
        file.clear();
        file.seekg(0);
        qbx::platform::VirtualTerminal terminal(file, &output, colors);
        if (summary) terminal.summarise_real_time();
        try {
            status = qbx::run_game(terminal, folder).status;
            terminal.event("exit " + std::to_string(status));
        } catch (const qbx::platform::ScriptEnd&) {}
        terminal.finish();
    } catch (const std::runtime_error& error) {  // a syntax error or a mismatch
        output.flush();
        tell_error(printable(path) + ": " + error.what());
        status = exit_status::replay_mismatch;
    } catch (const std::bad_alloc&) {
        output.flush();
        return cannot_start(printable(path) + ": out of memory");
    }
    if (!output.flush()) {
        return cannot_start("the replay could not be written to standard output");
    }
    return status;
}

int play(const qbx::platform::SaveFolder& folder, const std::string& record_file) {
    if (!on_terminal()) {
        return cannot_start(
            "standard input and output must be a terminal (to play a session file "
            "without one, use --replay FILE)");
    }
    // A file stream is made only to record: the first one made sets up the
    // streams' locale, which the first screen can do without.
    std::optional<std::ofstream> session;
    if (!record_file.empty()) {
        const std::string why = cannot_record_to(record_file);
        if (why.empty()) session.emplace(record_file, std::ios::binary | std::ios::trunc);
        if (!session || !session->is_open())
            return cannot_start("cannot record the session to '" + qbx::platform::printable(record_file) + "'" +
                                (why.empty() ? "" : ": " + why));
    }
    int status = 0;
    std::string message;
    try {
        std::unique_ptr<qbx::platform::FramedTerminal> console = qbx::platform::open_program_console();
        qbx::platform::FramedTerminal& terminal = *console;
        std::unique_ptr<qbx::platform::RecordingTerminal> recorder;
        if (session) {
            recorder = std::make_unique<qbx::platform::RecordingTerminal>(
                terminal, *session, [&terminal] { return terminal.now_ns() / 1'000'000; });
        }
        qbx::platform::Terminal& game_terminal = recorder ? *recorder : static_cast<qbx::platform::Terminal&>(terminal);
        GameExit end = qbx::run_game(game_terminal, folder);
        status = end.status;
        message = end.message;
    } catch (const GameExit& end) {  // raised while the terminal was set up or restored
        status = end.status;
        message = end.message;
    } catch (const qbx::platform::SessionNotWritten&) {
        tell_error("cannot write the session to '" + qbx::platform::printable(record_file) +
                   "' (is the disk full?): the game stopped there");
        return exit_status::cannot_start;
    } catch (const std::exception& error) {
        tell_error(error.what());
        return exit_status::failed;
    }
    // The game's own screen is gone now: repeat why it ended.
    if (!message.empty()) qbx::platform::tell_after_exit(message);
    return status;
}

}  // namespace

// What --help, --version and --keys print: a full disk or a closed pipe
// is told, not taken for success.
int print(const std::string& text) {
    if (!qbx::platform::write_all(stdout, text)) return cannot_start("cannot write to standard output");
    return 0;
}

int main(int argc, char** argv) {
    qbx::platform::take_character_locale();
    qbx::platform::remember_executable(argc > 0 ? argv[0] : nullptr);
    // The game keeps its files in the folder it is started in.
    const qbx::platform::SaveFolder folder;
    std::string replay_file;
    bool replaying = false;  // an empty name is a mistake to report, not "no replay"
    std::string record_file;
    bool colors = false;
    bool summary = false;
    std::string watch_file;
    bool watching = false;
    std::optional<std::string> idle_limit;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::string keys = on_terminal() ? qbx::platform::describe_key_mode(qbx::platform::probe_key_mode())
                                             : "no terminal here, so no key mode to tell.";
            return print(std::string(USAGE) + "\n" + save_file_note(folder) + "\n" + QUITTING + "\n" +
                         qbx::platform::wrap_words("Keys: " + keys) + "\n");
        }
        if (arg == "--version") return print(std::string("qbx ") + qbx::GAME_VERSION + "\n");
        if (arg == "--keys") {
            if (!on_terminal()) return cannot_start("--keys needs a terminal");
            return print(qbx::platform::wrap_words(qbx::platform::describe_key_mode(qbx::platform::probe_key_mode())) +
                         "\n");
        }
        if (arg == "--colors") {
            colors = true;
        } else if (arg == "--summary") {
            summary = true;
        } else if (arg == "--replay" || arg == "--record") {
            if (i + 1 == argc) return cannot_start(arg + " needs a file: " + arg + " FILE");
            if (arg == "--record" && !*argv[i + 1]) return cannot_start("--record needs a file, and '' is no name");
            (arg == "--replay" ? replay_file : record_file) = argv[++i];
            replaying = replaying || arg == "--replay";
        } else if (arg == "--watch" || arg == "--idle-limit") {
            if (i + 1 == argc)
                return cannot_start(
                    arg + (arg == "--watch" ? " needs a file: --watch FILE" : " needs seconds: --idle-limit S"));
            (arg == "--watch" ? watch_file : idle_limit.emplace()) = argv[++i];
            watching = watching || arg == "--watch";
        } else {
            qbx::platform::write_all(stderr, "qbx: unknown option " + arg + "\n" + USAGE);
            return exit_status::cannot_start;
        }
    }
    if (watching) {
        if (replaying || !record_file.empty() || colors || summary)
            return cannot_start("--watch FILE goes with no other option than --idle-limit S");
        const auto limit = qbx::idle_limit_ms(idle_limit.value_or("2"));
        if (!limit)
            return cannot_start("--idle-limit needs seconds from 0 to 3600, not '" +
                                qbx::platform::printable(*idle_limit) + "'");
        return qbx::watch_recording(watch_file, *limit);
    }
    if (idle_limit) return cannot_start("--idle-limit goes with --watch FILE");
    if (replaying && !record_file.empty()) return cannot_start("--record and --replay do not go together");
    if (replaying) return replay(folder, replay_file, colors, summary);
    if (colors || summary)
        return cannot_start(std::string(colors ? "--colors" : "--summary") + " goes with --replay FILE");
    return play(folder, record_file);
}
