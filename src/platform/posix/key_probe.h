// Asks the terminal whether it speaks the kitty keyboard protocol and
// whether it has synchronized output.
#pragma once

#include "platform/posix/input.h"

namespace qbx::platform {

// How long the terminal has to answer each question.
inline constexpr int KEY_PROBE_MS = 200;

// What the terminal told about itself.
struct TerminalAnswers {
    KeyMode keys = KeyMode::fallback;
    // It holds its screen back between synchronized-output brackets.
    bool synchronized_output = false;
};

// Sends the protocol query, asks for the state of synchronized output
// (mode 2026) and then sends a device-attributes request, which every
// terminal answers: an answer to the first before the last means the
// protocol is there, and exact keys when the terminal also grants the
// flags the game needs. Keys typed meanwhile are taken in by `input`.
TerminalAnswers probe_terminal(int out_fd, InputReader& input);

}  // namespace qbx::platform
