// A recorded or hand-written session: the keys, lines and timed holds a
// player gives the game, one event a line (see the README for the format).
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace qbx::platform {

struct SessionEvent {
    enum Kind { key, tap, line, eof, hold, idle, download, clock } kind;
    std::vector<int> keys;  // virtual-key codes
    int ms = -1;            // key ... for MS, hold, idle; -1 when not given
    std::string text;       // line (GBK), download (as written)
    long long seconds = 0;  // clock
    int line_no = 0;

    bool is_timed() const { return kind == hold || kind == idle; }
    bool is_directive() const { return kind == download || kind == clock; }
};

struct SessionSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a session (UTF-8). Throws SessionSyntaxError naming the line.
std::deque<SessionEvent> parse_session(const std::string& text);

// Key name ("a", "7", "ctrl", "enter", ...) to its virtual-key code, or -1.
int key_code(const std::string& name);

}  // namespace qbx::platform
