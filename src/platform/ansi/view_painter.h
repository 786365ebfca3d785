// Whole views to the bytes that bring an ANSI terminal (a POSIX terminal,
// the web page's widget) up to date with the fewest changes: what a viewer
// of recorded runs paints with, through the game's own painter.
#pragma once

#include <string>

#include "platform/ansi/encoding.h"
#include "platform/ansi/screen_painter.h"
#include "platform/screen_model.h"

namespace qbx::platform {

class ViewPainter {
public:
    explicit ViewPainter(const TerminalEncoding& encoding) : painter_(encoding) {}

    // The bytes that make the terminal show the view.
    std::string paint(const View& view);
    // The terminal's screen is not known (a resize, a return from a stop):
    // the next view is painted whole.
    void forget() { known_ = false; }
    void set_synchronized_output(bool on) { painter_.set_synchronized_output(on); }

private:
    ScreenPainter painter_;
    Grid shown_;
    bool known_ = false;  // shown_ is what the terminal shows
};

}  // namespace qbx::platform
