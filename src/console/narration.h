// The typewriter that tells every story passage.
#pragma once

#include <string>

#include "platform/terminal.h"

namespace qbx {

// One byte every 30 ms in bright magenta; a space is a line break, an
// asterisk a two-second pause. Ctrl+Z skips the rest.
void print(std::string text, platform::Terminal& handle);

}  // namespace qbx
