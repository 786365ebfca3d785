// Watching a recorded run: how long the longest session in tests/sessions
// takes to be played through once (before the viewer opens), how long a
// seek takes to each level start and to the end, forwards and backwards
// (the goal: under 50 ms), and how long a link carrying each session would
// be (deflate, then base64url; the goal for a full run: 8,000 characters).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/input.h"
#include "platform/replay/recording_terminal.h"
#include "platform/replay/virtual_terminal.h"
#include "run_game.h"
#include "watch/viewer.h"

#ifdef QBX_BENCH_ZLIB
#include <zlib.h>
#endif

namespace {

namespace fs = std::filesystem;
using qbx::platform::monotonic_ns;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double ms_since(std::int64_t start) { return (monotonic_ns() - start) / 1e6; }

// The session as --record writes it when the game is played so: with a
// wait line (a player's time of a few seconds, a check value) before each
// wait's line, as a link from the page would carry it.
std::string recorded(const std::string& session, const qbx::platform::SaveFolder& folder) {
    qbx::platform::VirtualTerminal played(session);
    std::ostringstream out;
    long long now = 0;
    qbx::platform::RecordingTerminal recorder(played, out, [&now] { return now += 2345; });
    try {
        qbx::run_game(recorder, folder);
    } catch (const qbx::platform::ScriptEnd&) {}
    return out.str();
}

// The time a seek takes until the viewer has the screen to paint.
double seek_ms(qbx::Viewer& viewer, const qbx::ViewerCommand& command) {
    const std::int64_t start = monotonic_ns();
    viewer.command(command);
    const qbx::platform::View screen = viewer.screen({33, 80});
    const double ms = ms_since(start);
    if (screen.grid.cells.empty()) std::printf("no screen\n");
    return ms;
}

#ifdef QBX_BENCH_ZLIB
std::size_t link_length(const std::string& session) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&z, session.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(session.data()));
    z.avail_in = static_cast<uInt>(session.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    const std::size_t bytes = z.total_out;
    deflateEnd(&z);
    return (bytes * 4 + 2) / 3;  // base64url without padding
}
#endif

}  // namespace

int main() {
    const fs::path sessions = fs::path(QBX_SOURCE_DIR) / "tests/sessions";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(sessions))
        if (entry.path().extension() == ".session") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    // The longest: the most frames.
    const fs::path scratch = fs::temp_directory_path() / ("qbx-watch-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const qbx::platform::SaveFolder folder(scratch);
    std::optional<qbx::RecordedRun> longest;
    std::vector<std::string> recordings;
    std::string longest_name;
    double longest_play_ms = 0;
    for (const fs::path& file : files) {
        const std::int64_t start = monotonic_ns();
        recordings.push_back(recorded(read(file), folder));
        qbx::RecordedRun run =
            qbx::RecordedRun::play(read(file), [&folder](qbx::platform::Terminal& t) { qbx::run_game(t, folder); });
        const double ms = ms_since(start);
        std::printf("%-22s %6zu frames, %2zu levels, played through in %7.1f ms\n", file.stem().c_str(), run.size(),
                    run.levels().size(), ms);
        if (!longest || run.size() > longest->size()) {
            longest.emplace(std::move(run));
            longest_name = file.stem();
            longest_play_ms = ms;
        }
    }
    fs::remove_all(scratch);

    std::printf("\nseeks on %s (%zu frames; played through once in %.1f ms before the viewer opens), goal < 50 ms:\n",
                longest_name.c_str(), longest->size(), longest_play_ms);
    qbx::Viewer viewer(*longest, qbx::DEFAULT_IDLE_LIMIT_MS);
    using Command = qbx::ViewerCommand;
    double worst = 0;
    for (const qbx::LevelSpan& level : longest->levels()) {
        seek_ms(viewer, {Command::beginning});
        const double forward = seek_ms(viewer, {Command::go_to_level, level.level});
        // From the end back to it.
        while (!viewer.at_end()) viewer.advance(1'000'000);
        const double backward = seek_ms(viewer, {Command::go_to_level, level.level});
        std::printf("  level %d start (frame %zu): forwards %.3f ms, backwards %.3f ms\n", level.level, level.start,
                    forward, backward);
        worst = std::max({worst, forward, backward});
    }
    seek_ms(viewer, {Command::beginning});
    std::int64_t start = monotonic_ns();
    while (!viewer.at_end()) viewer.advance(1'000'000);
    viewer.screen({33, 80});
    const double to_end = ms_since(start);
    const double to_start = seek_ms(viewer, {Command::beginning});
    std::printf("  the end: forwards %.3f ms; back to the beginning %.3f ms\n", to_end, to_start);
    std::printf("  slowest seek %.3f ms (goal < 50 ms)\n", std::max({worst, to_end, to_start}));

#ifdef QBX_BENCH_ZLIB
    std::printf(
        "\nlink length (#watch= + deflate + base64url; goal <= 8000 for a full run), of the session\n"
        "as written and as --record writes it:\n");
    std::string all;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string session = read(files[i]);
        std::printf("  %-22s %6zu bytes -> %5zu characters; recorded %6zu bytes -> %5zu characters\n",
                    files[i].stem().c_str(), session.size(), link_length(session) + 7, recordings[i].size(),
                    link_length(recordings[i]) + 7);
        all += recordings[i];
    }
    std::printf("  all the recordings in one (every level once): %zu bytes -> %zu characters\n", all.size(),
                link_length(all) + 7);
#else
    std::printf("\nno zlib in this build: link lengths not measured\n");
#endif
}
