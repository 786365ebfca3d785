// The terminal's modes for the whole run: raw input, and the screen and
// keyboard modes the game switches on. Everything is put back on every way
// out: a normal end or an exception (the destructor), a signal that ends the
// program (the handler puts it back, then the signal does what it would
// have done), and a stop from outside (put back while stopped, taken up
// again on continue). Only one may exist at a time.
#pragma once

#include <string_view>

namespace qbx::platform {

class TtyModes {
public:
    // Saves the settings of in_fd and switches it to raw input: no echo, no
    // line editing, no signals from Ctrl+C/Z/\, no flow control from Ctrl+S/Q.
    TtyModes(int in_fd, int out_fd);
    ~TtyModes();
    TtyModes(const TtyModes&) = delete;
    TtyModes& operator=(const TtyModes&) = delete;

    // The game's own screen (alternate screen) under the window title given
    // in the terminal's encoding.
    void start_screen(std::string_view title);
    // The kitty protocol's key reporting (every key as an escape code with
    // press, repeat and release; focus changes), from now on but for typed
    // lines.
    void start_kitty_keys();

    // A typed line: key reporting off, so that typing comes as text.
    void begin_line_input();
    void end_line_input();

    // A stop asked for (Linux; elsewhere the signal handler stops at once):
    // the terminal is put back and the program stops, unless a continue came
    // first. Called before the flags of take_resumed are looked at.
    void stop_if_asked();
    // True once after the program continued from a stop: the screen has to
    // be painted again.
    bool take_resumed();
};

}  // namespace qbx::platform
