/*
 * Asks the terminal driver for its size and turns SIGWINCH into a flag that take() reads and
 * clears, so several resizes between two calls count as one.
 */
#include "platform/posix/window_size.h"

#include <signal.h>
#include <sys/ioctl.h>

#include "platform/posix/signal_wakeup.h"

namespace qbx::platform {
namespace {

volatile sig_atomic_t g_resized = 0;
struct sigaction g_previous;

void on_resize(int) {
    g_resized = 1;
    wake_from_signal();
}

}  // namespace

ScreenSize window_size(int fd) {
    winsize ws{};
    // A terminal that answers with 0 rows or 0 columns counts as one that cannot tell.
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
    return {};
}

ResizeWatch::ResizeWatch() {
    g_resized = 0;
    signal_wakeup_fd();
    struct sigaction action {};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read or wait sees the resize at once
    sigaction(SIGWINCH, &action, &g_previous);
}

ResizeWatch::~ResizeWatch() { sigaction(SIGWINCH, &g_previous, nullptr); }

bool ResizeWatch::take() {
    bool was = g_resized;
    g_resized = 0;
    return was;
}

}  // namespace qbx::platform
