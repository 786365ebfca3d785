// Replays the bytes a terminal received (kitty --dump-bytes FILE) through
// libvterm and prints the screen at the end of every synchronized update
// (ESC[?2026l), and wherever the bytes so far end outside an update: a
// frame written at once comes whole, so that every frame the game painted
// is shown (two that came together as the later), however late or seldom
// the terminal itself got to show one. It waits for FILE to grow, as the
// game goes on, until it is ended.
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

constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";

// The start of a marker, which its next bytes may complete.
bool starts_marker(std::string_view bytes) {
    return !bytes.empty() && (SYNC_BEGIN.starts_with(bytes) || SYNC_END.starts_with(bytes));
}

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

    // Bytes not fed yet: the end of what was read may be the start of a
    // marker.
    std::string pending;
    bool in_update = false;
    bool unshown = false;  // bytes were fed since the last screen printed
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) return 1;
        if (got == 0) {
            if (!in_update && !starts_marker(pending)) {
                vterm_input_write(vt, pending.data(), pending.size());
                unshown = unshown || !pending.empty();
                pending.clear();
                if (unshown) print_screen(screen, rows, columns);
                unshown = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (;;) {
            const std::size_t begin = pending.find(SYNC_BEGIN), end = pending.find(SYNC_END);
            const std::size_t at = std::min(begin, end);
            if (at == std::string::npos) break;
            vterm_input_write(vt, pending.data(), at + SYNC_END.size());
            pending.erase(0, at + SYNC_END.size());
            // An update's end, or a frame outside updates just before one begins.
            if (at == end || (!in_update && (unshown || at > 0))) print_screen(screen, rows, columns);
            unshown = false;
            in_update = at == begin;
        }
        std::size_t ready = pending.size() - std::min(pending.size(), SYNC_END.size() - 1);
        vterm_input_write(vt, pending.data(), ready);
        pending.erase(0, ready);
        unshown = unshown || ready > 0;
    }
}
