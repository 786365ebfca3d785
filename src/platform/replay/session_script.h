// A recorded or hand-written session: the keys, lines and timed holds a
// player gives the game, one event a line (see the README for the format).
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::platform {

// The format a recording names on its first line ("qbx-session 2 qbx
// 1.1.1"); a session without that line is of format 1, which knows no
// `wait` lines.
inline constexpr int SESSION_FORMAT = 2;
inline constexpr std::string_view SESSION_FORMAT_WORD = "qbx-session";

struct SessionEvent {
    enum Kind { key, tap, line, eof, hold, idle, download, clock, wait, format } kind;
    std::vector<int> keys;  // virtual-key codes
    int ms = -1;            // key ... for MS, hold, idle, wait; -1 when not given
    std::string text;       // line (GBK), download (as written), format (the program that wrote it)
    long long seconds = 0;  // clock
    std::string check;      // wait: the screen's check value, 8 hex digits
    int format_number = 0;  // format
    int line_no = 0;

    bool is_timed() const { return kind == hold || kind == idle; }
    // Lines that say something about the session or the wait ahead: a
    // replay takes them in as it passes them, they end no wait.
    bool is_directive() const { return kind == download || kind == clock || kind == wait || kind == format; }
};

struct SessionSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A session line longer than this is no line a person or the recorder wrote.
inline constexpr std::size_t MAX_SESSION_LINE = 64 * 1024;
// The latest calendar time a session may start at (the end of year 9999):
// the game's clock adds its own time to it.
inline constexpr long long MAX_CLOCK_SECONDS = 253'402'300'799;

// A session read as it is played: one line at a time, only the next event
// held, so a replay takes as much memory for a long session as for a
// short one. Throws SessionSyntaxError naming the line when it reaches a
// line it cannot read, also when the stream cannot be read. A byte order
// mark before the first line is no part of it.
class SessionReader {
public:
    explicit SessionReader(std::istream& in);  // read from, not owned
    explicit SessionReader(std::string text);
    SessionReader(SessionReader&&) = default;

    bool empty();
    const SessionEvent& front();
    void pop_front();

private:
    bool read_ahead();

    std::unique_ptr<std::istream> owned_;
    std::istream* in_;
    SessionEvent next_{};
    bool has_next_ = false;
    bool at_end_ = false;
    bool seen_event_ = false;  // any event or directive line so far
    int line_no_ = 1;
};

// Reads a whole session to its end without keeping it: throws as
// SessionReader does.
void check_session(std::istream& in);

// The whole session at once.
std::deque<SessionEvent> parse_session(std::istream& in);
std::deque<SessionEvent> parse_session(const std::string& text);

// Text for an error message: bytes that are not printable (control bytes,
// broken UTF-8) written as \xHH.
std::string printable(std::string_view text);

// Key name ("a", "7", "ctrl", "enter", ...) to its virtual-key code, or -1.
int key_code(const std::string& name);

}  // namespace qbx::platform
