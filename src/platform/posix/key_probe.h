// Asks the terminal whether it speaks the kitty keyboard protocol, whether
// it has synchronized output, and which terminal it is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/posix/input.h"
#include "platform/terminal_kind.h"

namespace qbx::platform {

// How long the terminal has to answer each question.
inline constexpr int KEY_PROBE_MS = 200;

// What the terminal told about itself.
struct TerminalAnswers {
    KeyMode keys = KeyMode::fallback;
    // It holds its screen back between synchronized-output brackets.
    bool synchronized_output = false;
    // Its name, as it answers XTVERSION; unknown when it does not. (Not the
    // variables a terminal sets: they pass on to terminals started from
    // it, and a painter that takes one terminal for another can garble
    // the screen.)
    TerminalKind kind = TerminalKind::unknown;
};

// Sends the protocol query, asks for the state of synchronized output
// (mode 2026) and for the terminal's name and version (XTVERSION), and
// then sends a device-attributes request, which every terminal answers:
// an answer to the first before the last means the protocol is there, and
// exact keys when the terminal also grants the flags the game needs.
// The questions go out at once; the answers may be heard among the input
// meanwhile (so that the first screen need not wait for them), and are
// waited for at the end, until KEY_PROBE_MS after the questions at most.
// What is typed during that wait stays in the input as bytes: once the
// answers tell how to read keys, it is read as keys or as a typed line.
class TerminalProbe {
public:
    explicit TerminalProbe(int out_fd);
    // Takes in the answers among these events.
    void hear(const std::vector<KeyEvent>& events);
    // Waits for the answers still to come, asks what they call for, and
    // tells what the terminal is.
    TerminalAnswers finish(InputReader& input);

    // What the answers to one batch of questions told.
    struct Heard {
        int flags = -1;               // of the last kitty flags answer, -1 when none came
        int synchronized_output = 0;  // the state of mode 2026, 0 when not known
        TerminalKind kind = TerminalKind::unknown;
        bool complete = false;  // the device attributes came: every answer is in
    };

private:
    int out_fd_;
    bool asked_;
    std::int64_t deadline_ns_;
    Heard first_;
};

// All of it at once.
TerminalAnswers probe_terminal(int out_fd, InputReader& input);

}  // namespace qbx::platform
