// What the program asks of the console it was started in, outside the
// game: how the console reports keys, and a last word once the game's own
// screen is gone. Each backend (posix/, windows/) has its own.
#pragma once

#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace qbx::platform {

// For --help and --keys: the same probe the game makes at start, with the
// terminal restored afterwards (every Windows console reports exact keys).
KeyMode probe_key_mode();

// A sentence or two for the player about what the mode means.
std::string describe_key_mode(KeyMode mode);

// Repeats a GBK message on the main screen after the game's own screen is
// gone, so the player sees why the game ended. A window that would close
// with the game (a double-clicked qbx.exe) stays until a key is pressed.
void tell_after_exit(std::string_view gbk);

}  // namespace qbx::platform
