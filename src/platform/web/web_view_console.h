// The viewer of recorded runs in the page: its views painted into the
// page's terminal widget through the same painter as a terminal's, its
// keys from the page (the keyboard's and the on-screen buttons').
#pragma once

#include <string>

#include "platform/ansi/encoding.h"
#include "platform/ansi/view_painter.h"
#include "platform/view_console.h"

namespace qbx::platform {

class WebViewConsole : public ViewConsole {
public:
    WebViewConsole();

    ScreenSize window() override;
    void show(const View& view) override;
    std::string keys(long long wait_ms) override;
    long long now_ms() override;

private:
    TerminalEncoding encoding_;
    ViewPainter painter_;
    ScreenSize window_{};
};

}  // namespace qbx::platform
