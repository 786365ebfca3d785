// The terminal backend of the system the game was built for.
#pragma once

#include <string>
#include <string_view>

#include "platform/key_decoder.h"

#ifdef _WIN32
#include "platform/windows/terminal.h"
#else
#include "platform/posix/terminal.h"
#endif

namespace qbx::platform {

#ifdef _WIN32
using NativeTerminal = WindowsTerminal;
#else
using NativeTerminal = PosixTerminal;
#endif

// For --help and --keys: the same probe the game makes at start, with the
// terminal restored afterwards (every Windows console reports exact keys).
KeyMode probe_key_mode();

// A sentence or two for the player about what the mode means.
std::string describe_key_mode(KeyMode mode);

// Repeats a GBK message on the main screen after the game's own screen is
// gone, so the player sees why the game ended.
void tell_after_exit(std::string_view gbk);

}  // namespace qbx::platform
