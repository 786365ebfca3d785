// Built where ncurses is there (Debian: libncurses-dev): ncurses drawing
// the same screens as qbx, one refresh a frame, on a pty of 32 x 80 that
// calls itself xterm; its bytes a frame beside qbx's (what qbx sends a
// terminal that does not say which it is) and the changed glyphs' bytes.
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

#include "platform/ansi/screen_painter.h"
#include "recorded_views.h"

namespace {

using namespace bench;

// Everything waiting on the pty's master side.
long drain(int master) {
    long total = 0;
    char buffer[65536];
    for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        total += n;
    }
    return total;
}

// The ncurses colour of a Windows colour (blue 1, green 2, red 4).
short curses_colour(int windows_colour) {
    return static_cast<short>(((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2));
}

class CursesScreen {
public:
    CursesScreen() {
        winsize size{static_cast<unsigned short>(RecordedViews::WINDOW.rows),
                     static_cast<unsigned short>(RecordedViews::WINDOW.columns), 0, 0};
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        out_ = fdopen(dup(slave_), "w");
        in_ = fdopen(dup(slave_), "r");
        screen_ = newterm("xterm", out_, in_);
        start_color();
        use_default_colors();
        curs_set(0);
        drain(master_);
    }
    ~CursesScreen() {
        endwin();
        delscreen(screen_);
        std::fclose(out_);
        std::fclose(in_);
        close(slave_);
        close(master_);
    }

    // The bytes the refresh of this view sends.
    long draw(const View& view, const TerminalEncoding& encoding) {
        for (int r = 0; r < view.grid.size.rows; ++r)
            for (int c = 0; c < view.grid.size.columns; ++c) {
                const Cell& cell = view.grid.at(r, c);
                if (cell.part == Cell::wide_right) continue;
                std::string bytes =
                    cell.glyph > 0xFF ? encoding.glyph(cell.glyph) : std::string(1, static_cast<char>(cell.glyph));
                wchar_t wide[2] = {0, 0};
                std::mbstate_t state{};
                std::mbrtowc(&wide[0], bytes.data(), bytes.size(), &state);
                cchar_t shown;
                setcchar(&shown, wide, attributes(cell.attribute), pair(cell.attribute), nullptr);
                mvadd_wch(r, c, &shown);
            }
        refresh();
        std::fflush(out_);
        return drain(master_);
    }

private:
    attr_t attributes(int attribute) const {
        return (attribute & 8 ? A_BOLD : 0) | (attribute & REVERSE_VIDEO ? A_REVERSE : 0);
    }
    short pair(int attribute) {
        const int colours = attribute & 0xFF;
        auto [at, fresh] = pairs_.try_emplace(colours, static_cast<short>(pairs_.size() + 1));
        if (fresh) {
            const int fg = colours & 0x0F, bg = colours >> 4;
            init_pair(at->second, fg == 7 && bg == 0 ? -1 : curses_colour(fg), bg == 0 ? -1 : curses_colour(bg));
        }
        return at->second;
    }

    int master_ = -1, slave_ = -1;
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::map<int, short> pairs_;
};

// qbx's bytes for the frames after the first, as to a terminal that does not say which it is.
long qbx_bytes(const std::vector<View>& views, const TerminalEncoding& encoding) {
    ScreenPainter painter(encoding);
    const std::vector<bool> known(static_cast<std::size_t>(RecordedViews::WINDOW.rows), true);
    long total = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        painter.encode(Frame{views[i], i == 0 ? views[0].grid : views[i - 1].grid, known, CellMatch::by_look, i == 0,
                             false, false, 7});
        const long bytes = static_cast<long>(painter.take_bytes().size());
        if (i > 0) total += bytes;
    }
    return total;
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "C.UTF-8");
    const SaveFolder save_folder = folder_of_own("qbx-ncurses-screens");
    const TerminalEncoding encoding("UTF-8");
    std::printf("the same screens drawn by ncurses %s on a pty of %d x %d (TERM=xterm), bytes a frame\n",
                curses_version(), RecordedViews::WINDOW.columns, RecordedViews::WINDOW.rows);
    for (const Workload& w : workloads()) {
        const std::vector<View> views = views_of(w, save_folder, encoding);
        if (views.size() < 2) continue;
        CursesScreen curses;
        long ncurses = 0;
        for (std::size_t i = 0; i < views.size(); ++i) {
            const long bytes = curses.draw(views[i], encoding);
            if (i > 0) ncurses += bytes;
        }
        const double frames = static_cast<double>(views.size() - 1);
        const double qbx = qbx_bytes(views, encoding) / frames;
        std::printf("%-28s %4.0f frames: qbx %6.1f, ncurses %6.1f (%.2f times)\n", w.name, frames, qbx,
                    ncurses / frames, ncurses ? qbx / (ncurses / frames) : 0);
    }
    return 0;
}
