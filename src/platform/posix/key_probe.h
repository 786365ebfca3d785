// Asks the terminal whether it speaks the kitty keyboard protocol.
#pragma once

#include "platform/posix/input.h"

namespace qbx::platform {

// How long the terminal has to answer each question.
inline constexpr int KEY_PROBE_MS = 200;

// Sends the protocol query and then a device-attributes request, which
// every terminal answers: an answer to the first before the second means
// the protocol is there, and exact keys when the terminal also grants the
// flags the game needs. Keys typed meanwhile are taken in by `input`.
KeyMode probe_keyboard(int out_fd, InputReader& input);

}  // namespace qbx::platform
