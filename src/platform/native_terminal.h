// The terminal backend of the system the game was built for.
#pragma once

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

}  // namespace qbx::platform
