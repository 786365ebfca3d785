/*
 * Lets a signal handler end a poll through a non-blocking pipe, made once and kept open from then
 * on; also holds the stop descriptor set by its caller, without closing it.
 */
#include "platform/posix/signal_wakeup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace qbx::platform {
namespace {

volatile sig_atomic_t g_read_end = -1;
volatile sig_atomic_t g_write_end = -1;

// Non-blocking: a full pipe already wakes.
bool make_pipe(int ends[2]) {
#ifdef __APPLE__
    // No pipe2 there: the flags one by one.
    if (pipe(ends) < 0) return false;
    for (int i = 0; i < 2; ++i) {
        fcntl(ends[i], F_SETFD, FD_CLOEXEC);
        fcntl(ends[i], F_SETFL, fcntl(ends[i], F_GETFL) | O_NONBLOCK);
    }
    return true;
#else
    return pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
#endif
}

}  // namespace

int signal_wakeup_fd() {
    if (g_read_end < 0) {
        int ends[2];
        if (!make_pipe(ends)) return -1;
        g_write_end = ends[1];
        g_read_end = ends[0];
    }
    return g_read_end;
}

void wake_from_signal() {
    // The code the signal interrupted may be about to read errno, which a failed write would
    // change.
    int saved_errno = errno;
    if (g_write_end >= 0) (void)!write(g_write_end, "", 1);
    errno = saved_errno;
}

namespace {
int g_stop_request_fd = -1;
}  // namespace

void set_stop_request_fd(int fd) { g_stop_request_fd = fd; }
int stop_request_fd() { return g_stop_request_fd; }

void drain_signal_wakeup() {
    char bytes[64];
    // Ends when the emptied non-blocking pipe makes read fail: 100 waiting bytes go as 64, then
    // 36.
    while (g_read_end >= 0 && read(g_read_end, bytes, sizeof bytes) > 0) {}
}

}  // namespace qbx::platform
