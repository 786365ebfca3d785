// Draws a frame of the game's output on a Windows console screen buffer
// through the console API: clear, coloured GBK text as UTF-16, cursor.
#pragma once

#include "platform/windows/console_frame.h"

namespace qbx::platform {

void draw_frame(void* output, const ConsoleFrame& frame);

}  // namespace qbx::platform
