// Asks the terminal whether it speaks the kitty keyboard protocol, whether
// it has synchronized output, and which terminal it is.
#pragma once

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
// then sends a device-attributes request, which every
// terminal answers: an answer to the first before the last means the
// protocol is there, and exact keys when the terminal also grants the
// flags the game needs. Keys typed meanwhile are taken in by `input`.
TerminalAnswers probe_terminal(int out_fd, InputReader& input);

}  // namespace qbx::platform
