// Writes the streams the terminal-time benchmark feeds into real
// terminals: for each workload, what qbx sends each kind of terminal for
// its screens, the same without the choices made for that terminal, and
// what a plain painter sends for the same screens.
// usage: qbx_terminal_streams FOLDER  (FOLDER/WORKLOAD.TERMINAL[.general].stream)
#include <cstdio>
#include <fstream>
#include <string>

#include "plain_repaint.h"
#include "platform/ansi/screen_painter.h"
#include "platform/terminal_kind.h"
#include "recorded_views.h"

namespace {

using namespace bench;

// What qbx's painter sends a terminal of this kind for the views, from a
// fresh screen on: suited to it, or as to a terminal that does not say
// which it is.
std::string painted(const std::vector<View>& views, const TerminalEncoding& encoding, TerminalKind kind, bool suited) {
    ScreenPainter painter(encoding);
    painter.suit(suited ? kind : TerminalKind::unknown);
    // What each says of synchronized output (the page's widget has it).
    painter.set_synchronized_output(kind == TerminalKind::kitty || kind == TerminalKind::xterm_js);
    const std::vector<bool> known(static_cast<std::size_t>(RecordedViews::WINDOW.rows), true);
    const Grid blank(RecordedViews::WINDOW);
    for (std::size_t i = 0; i < views.size(); ++i)
        painter.encode(
            Frame{views[i], i == 0 ? blank : views[i - 1].grid, known, CellMatch::by_look, i == 0, false, false, 7});
    return painter.take_bytes();
}

void save(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(folder);
    const SaveFolder save_folder = folder_of_own("qbx-terminal-streams");
    const TerminalEncoding encoding("UTF-8");
    for (const Workload& w : workloads()) {
        const std::vector<View> views = views_of(w, save_folder, encoding);
        if (views.size() < 2) continue;
        const std::string base = folder + "/" + w.short_name;
        save(base + ".plain.stream", plain_repaint(views, encoding));
        for (TerminalKind kind : ALL_TERMINAL_KINDS) {
            const std::string name = base + "." + std::string(terminal_kind_name(kind));
            save(name + ".stream", painted(views, encoding, kind, true));
            save(name + ".general.stream", painted(views, encoding, kind, false));
        }
        std::printf("%s %zu\n", w.short_name, views.size() - 1);
    }
    return 0;
}
