// What real play costs the terminal in bytes: workloads played from
// session scripts through the real POSIX backend on a pty of 32 x 80 with
// fallback keys, a terminal that does not say which it is. For each, the
// bytes and write calls of a frame, and the bytes of the glyphs the frame
// changes: the least any painter sends. (bench/ncurses_screens compares
// with ncurses where it is built; terminal_time.py measures what
// terminals spend.)
#include <cstdio>
#include <string>

#include "hub/main_menu.h"
#include "played_on_pty.h"
#include "workloads.h"

namespace {

using bench::PlayedOnPty;

void measure(const bench::Workload& w, const qbx::platform::SaveFolder& folder) {
    qbx::platform::VirtualTerminal game(w.session);
    PlayedOnPty played(game, w.counted, w.shows, w.skipped);
    try {
        qbx::sign_in_then_menu(played, folder);
    } catch (const qbx::platform::ScriptEnd&) {}
    const bench::FrameCost& cost = played.cost();
    const double frames = static_cast<double>(cost.frames);
    const double bytes = cost.bytes / frames;
    const double to_glyphs = cost.changed_glyph_bytes ? static_cast<double>(cost.bytes) / cost.changed_glyph_bytes : 0;
    std::printf("%-28s %4ld frames: %6.1f bytes in %.2f writes a frame; changed glyphs %5.1f bytes (%4.2f times)\n",
                w.name, cost.frames, bytes, cost.writes / frames, cost.changed_glyph_bytes / frames, to_glyphs);
}

}  // namespace

int main() {
    const qbx::platform::SaveFolder folder = bench::folder_of_own("qbx-screens-bench");
    std::printf(
        "screens on a pty of %d x %d, fallback keys (goal: one write a frame; bytes at most 0.9 times "
        "ncurses's, which bench/ncurses_screens measures)\n",
        PlayedOnPty::WINDOW.columns, PlayedOnPty::WINDOW.rows);
    for (const bench::Workload& w : bench::workloads()) measure(w, folder);
    return 0;
}
