// Replays the bytes a terminal received (kitty --dump-bytes FILE) through
// libvterm and prints the screen at the end of every synchronized update
// (ESC[?2026l): every frame the game painted, however late or seldom the
// terminal itself got to show one. It waits for FILE to grow, as the game
// goes on, until it is ended.
//
//   screen_frames FILE ROWS COLUMNS
//
// Each screen is a line "=== frame", then ROWS lines, trailing blanks cut.
#include <fcntl.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::string_view SYNC_END = "\x1b[?2026l";

void print_screen(VTermScreen* screen, int rows, int columns) {
    std::string out = "=== frame\n";
    std::string text(static_cast<std::size_t>(columns) * 4, '\0');
    for (int row = 0; row < rows; ++row) {
        std::size_t length =
            vterm_screen_get_text(screen, text.data(), text.size(), VTermRect{row, row + 1, 0, columns});
        std::string line = text.substr(0, length);
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen_frames FILE ROWS COLUMNS\n");
        return 2;
    }
    const int rows = std::atoi(argv[2]);
    const int columns = std::atoi(argv[3]);
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0 || rows <= 0 || columns <= 0) {
        std::fprintf(stderr, "screen_frames: cannot read %s as a %sx%s screen\n", argv[1], argv[2], argv[3]);
        return 2;
    }
    VTerm* vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);

    // Bytes not fed yet: the end of what was read may be the start of an
    // update's end.
    std::string pending;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) return 1;
        if (got == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t at; (at = pending.find(SYNC_END)) != std::string::npos;) {
            vterm_input_write(vt, pending.data(), at + SYNC_END.size());
            pending.erase(0, at + SYNC_END.size());
            print_screen(screen, rows, columns);
        }
        std::size_t ready = pending.size() - std::min(pending.size(), SYNC_END.size() - 1);
        vterm_input_write(vt, pending.data(), ready);
        pending.erase(0, ready);
    }
}
