#include "platform/posix/view_console.h"

#include <cstdint>

#include "platform/posix/key_probe.h"
#include "platform/posix/write_fully.h"
#include "platform/window_title.h"

namespace qbx::platform {

PosixViewConsole::PosixViewConsole(int in_fd, int out_fd)
    : out_fd_(out_fd),
      encoding_(terminal_codeset()),
      modes_(in_fd, out_fd),
      input_(in_fd, KeyMode::fallback),
      painter_(encoding_),
      window_(window_size(out_fd)) {
    // Keys as plain bytes: the viewer reads characters, not held keys.
    painter_.set_synchronized_output(probe_terminal(out_fd, input_).synchronized_output);
    modes_.start_screen(encoding_.convert(WINDOW_TITLE));
}

ScreenSize PosixViewConsole::window() {
    modes_.stop_if_asked();
    // Both are taken, so that neither is seen again next time; either repaints.
    const bool resumed = modes_.take_resumed();
    const bool resized = resize_.take();
    if (resumed || resized) {
        window_ = window_size(out_fd_);
        painter_.forget();
    }
    return window_;
}

void PosixViewConsole::show(const View& view) { write_fully(out_fd_, painter_.paint(view)); }

std::string PosixViewConsole::keys(long long wait_ms) {
    const std::int64_t deadline = wait_ms < 0 ? INT64_MAX : monotonic_ns() + wait_ms * 1'000'000;
    return input_.take_bytes(deadline);
}

}  // namespace qbx::platform
