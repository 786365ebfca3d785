// The terminal viewer's screens as a terminal shows them: runs
// `QBX --watch RECORDING` on a pty of 33 rows and 80 columns in a UTF-8
// locale, feeds what it writes to libvterm (which answers the viewer's
// queries as a terminal would), types each KEYS argument in turn and, once
// the viewer is paused or at the end and has been quiet for a moment,
// prints the screen: a line
// "=== screen", then its 33 rows, trailing blanks cut. Then it quits the
// viewer. The page's viewer is compared with these screens.
//
//   qbx_watch_screens QBX RECORDING KEYS...
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int ROWS = 33;
constexpr int COLUMNS = 80;
// Long enough for a viewer playing at 16x to show its next frame (an idle
// limit of 2 s takes 125 ms), so quiet means paused or at the end.
constexpr int QUIET_MS = 600;
constexpr int GIVE_UP_MS = 60000;

int master_fd = -1;

void answer(const char* bytes, std::size_t length, void*) {
    while (length > 0) {
        const ssize_t written = write(master_fd, bytes, length);
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Reads what the viewer writes until it has been quiet for `quiet_ms`;
// false when it ended or never went quiet.
bool settle(VTerm* vt, int quiet_ms = QUIET_MS, bool after_output = false) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(GIVE_UP_MS);
    while (std::chrono::steady_clock::now() < give_up) {
        pollfd ready{master_fd, POLLIN, 0};
        if (poll(&ready, 1, quiet_ms) == 0 && !after_output) return true;
        if (!(ready.revents & (POLLIN | POLLHUP))) continue;
        after_output = false;
        char buffer[65536];
        const ssize_t got = read(master_fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        vterm_input_write(vt, buffer, static_cast<std::size_t>(got));
    }
    return false;
}

std::string row_text(VTermScreen* screen, int row) {
    std::string text(COLUMNS * 4, '\0');
    text.resize(vterm_screen_get_text(screen, text.data(), text.size(), VTermRect{row, row + 1, 0, COLUMNS}));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The status line says whether the run still plays on.
bool playing(VTermScreen* screen) {
    const std::string status = row_text(screen, ROWS - 1);
    return status.find("[paused]") == std::string::npos && status.find("[end]") == std::string::npos &&
           status.find("[stopped") == std::string::npos;
}

void print_screen(VTermScreen* screen) {
    std::string out = "=== screen\n";
    for (int row = 0; row < ROWS; ++row) out += row_text(screen, row) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qbx_watch_screens QBX RECORDING KEYS...\n");
        return 2;
    }
    winsize size{ROWS, COLUMNS, 0, 0};
    const pid_t child = forkpty(&master_fd, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("forkpty");
        return 2;
    }
    if (child == 0) {
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        setenv("TERM", "xterm-256color", 1);
        execl(argv[1], argv[1], "--watch", argv[2], static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    VTerm* vt = vterm_new(ROWS, COLUMNS);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, answer, nullptr);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);

    // The viewer plays from its start at once: the keys go as soon as it
    // has taken the terminal (its first screen).
    bool fine = settle(vt, 50, true);
    for (int i = 3; fine && i < argc; ++i) {
        answer(argv[i], std::string(argv[i]).size(), nullptr);
        // A frame the run shows long is quiet too: it plays on to a pause or the end.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(GIVE_UP_MS);
        do fine = settle(vt);
        while (fine && playing(screen) && std::chrono::steady_clock::now() < give_up);
        if (fine) print_screen(screen);
    }
    answer("q", 1, nullptr);
    settle(vt);
    int status = 0;
    waitpid(child, &status, 0);
    vterm_free(vt);
    if (!fine) std::fprintf(stderr, "qbx_watch_screens: the viewer ended or never settled\n");
    return fine && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
