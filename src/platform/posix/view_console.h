// A view console on a POSIX terminal: raw input, the game's own screen
// and window title, frames through the same painter as the game's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ansi/encoding.h"
#include "platform/ansi/view_painter.h"
#include "platform/posix/input.h"
#include "platform/posix/tty_modes.h"
#include "platform/posix/window_size.h"
#include "platform/view_console.h"

namespace qbx::platform {

class PosixViewConsole : public ViewConsole {
public:
    // Takes over the terminal of these descriptors until destroyed.
    PosixViewConsole(int in_fd, int out_fd);

    ScreenSize window() override;
    void show(const View& view) override;
    std::string keys(long long wait_ms) override;
    long long now_ms() override { return monotonic_ns() / 1'000'000; }

private:
    int out_fd_;
    TerminalEncoding encoding_;
    TtyModes modes_;
    InputReader input_;
    ResizeWatch resize_;
    ViewPainter painter_;
    ScreenSize window_;
};

}  // namespace qbx::platform
