// What kind of console the game runs in: the consoles differ in how they
// draw glyphs and in what their window does when the game ends.
#pragma once

#include <windows.h>

namespace qbx::platform {

inline bool under_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The console draws in a window of its own with the console's font.
// Windows Terminal's console and Wine's console on a terminal show no
// window: the terminal draws, in its own fonts.
inline bool console_window_shown() {
    HWND window = GetConsoleWindow();
    return window != nullptr && IsWindowVisible(window);
}

}  // namespace qbx::platform
