// Draws a frame of the game's screen on a Windows console screen buffer
// through the console API: the changed cells in one WriteConsoleOutputW,
// then the cursor and the attribute for the console's own echo.
#pragma once

#include "platform/windows/console_screen.h"

namespace qbx::platform {

// The window's place in the screen buffer: its top left cell.
struct WindowOrigin {
    int row = 0;
    int column = 0;
    friend bool operator==(const WindowOrigin&, const WindowOrigin&) = default;
};

void draw_frame(void* output, const ConsoleFrame& frame, WindowOrigin origin);

}  // namespace qbx::platform
