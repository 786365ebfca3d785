// What real play costs the terminal: workloads played from session scripts
// through the real POSIX backend on a pty of 32 x 80 with fallback keys.
// For each, the bytes and write calls of a frame, and the ratio to the
// bytes of the glyphs the frame changes (the least any painter sends).
#include <cstdio>
#include <filesystem>
#include <string>

#include "hub/main_menu.h"
#include "levels/pipe_flight.h"
#include "played_on_pty.h"

namespace {

using bench::PlayedOnPty;

const std::string SIGN_IN = "line Q0000\nline 0\n";
// Seven levels of chapter one cleared: chapter two is open.
const std::string SIGN_IN_CHAPTER_TWO = "line Wg000\nline 0\n";
// Level 1 from the chapter menu, its story closed, walked to the door
// with vertical steps, thrown back and walked to it again.
const std::string LEVEL_1 =
    "key 1\nkey 4\nkey enter\n"
    "key d\nkey d\nkey d\nkey d\nkey d\nkey d\nkey d\n"
    "key s\nkey s\nkey s\nkey s\nkey s\nkey s\nkey a\nkey a\nkey a\nkey s\n"
    "key a\nkey a\nkey a\nkey a\nkey s\nkey a\nkey a\nkey a\nkey a\nkey enter\n";

std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

struct Workload {
    const char* name;
    std::string session;
    int counted;        // bench::Frames
    const char* shows;  // frames count where the screen shows this
    int skipped;        // but for the first ones
    // ncurses drawing the same screens, one refresh a frame, measured
    // beside an older qbx: its mean bytes a frame, and that over the mean
    // bytes of the changed glyphs there (its frames were cut a little
    // otherwise, so the ratios compare where the frames do not); 0: none.
    double ncurses;
    double ncurses_to_glyphs;
};

void measure(const Workload& w, const qbx::platform::SaveFolder& folder) {
    qbx::platform::VirtualTerminal game(w.session);
    PlayedOnPty played(game, w.counted, w.shows, w.skipped);
    try {
        qbx::sign_in_then_menu(played, folder);
    } catch (const qbx::platform::ScriptEnd&) {
    }
    const bench::FrameCost& cost = played.cost();
    const double frames = static_cast<double>(cost.frames);
    const double bytes = cost.bytes / frames;
    const double to_glyphs = cost.changed_glyph_bytes ? static_cast<double>(cost.bytes) / cost.changed_glyph_bytes : 0;
    std::printf("%-28s %4ld frames: %6.1f bytes in %.2f writes a frame; changed glyphs %5.1f bytes (%4.2f times)",
                w.name, cost.frames, bytes, cost.writes / frames, cost.changed_glyph_bytes / frames, to_glyphs);
    if (w.ncurses > 0) {
        std::printf("; ncurses %.1f a frame (%.2f times), %.2f times its glyphs (%.2f times)", w.ncurses,
                    bytes / w.ncurses, w.ncurses_to_glyphs, to_glyphs / w.ncurses_to_glyphs);
    }
    std::printf("\n");
}

}  // namespace

int main() {
    using namespace bench;
    // The game writes its save and reads its notices in a folder of its own.
    const auto path = std::filesystem::temp_directory_path() / "qbx-screens-bench";
    std::filesystem::create_directories(path);
    const qbx::platform::SaveFolder folder(path);
    const std::string pipe_run = SIGN_IN_CHAPTER_TWO + "key 2\nkey 4\n" + qbx::test::flight(2, qbx::test::right_lanes(qbx::Difficulty::normal));
    const Workload workloads[] = {
        {"sign-in + main menu", SIGN_IN, EVERY_FRAME, "", 0, 134.2, 134.2 / 86.3},
        {"menus: chapter, shop, awards", SIGN_IN + "key 1\nkey b\nkey s\nkey b\nkey 9\nkey b\n", KEY_WAITS, "", 0, 0, 0},
        {"unchanged menu redraw", SIGN_IN + repeated("key x\n", 30), KEY_WAITS, "", 1, 0, 0},
        {"level 1 maze turns to clear", SIGN_IN + LEVEL_1, KEY_WAITS, "尝试着使用W,A,S,D控制角色进入大门吧", 0, 36.0,
         36.0 / 15.1},
        {"pipe run flown to the exit", pipe_run, PIPE_FRAMES, "", 0, 136.9, 136.9 / 30.6},
        {"narration", SIGN_IN + LEVEL_1, NARRATED_BYTES, "", 0, 19.2, 19.2 / 3.1},
    };
    std::printf("screens on a pty of %d x %d, fallback keys (goal: at most 0.9 times ncurses, one write a frame)\n",
                PlayedOnPty::WINDOW.columns, PlayedOnPty::WINDOW.rows);
    for (const Workload& w : workloads) measure(w, folder);
    return 0;
}
