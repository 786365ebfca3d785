// The typewriter that tells every story passage.
#pragma once

#include <string>

#include "console/console.h"

namespace qbx {

// One byte every 30 ms in bright magenta; a space is a line break, an
// asterisk a two-second pause. Ctrl+Z skips the rest.
void narrate(Console& console, std::string text);

}  // namespace qbx
