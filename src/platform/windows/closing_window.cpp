#include "platform/windows/closing_window.h"

#include <windows.h>

#include "platform/windows/console_kind.h"
#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// Keys that are only held with others never end the wait.
bool modifier(WORD virtual_key) {
    return virtual_key == VK_SHIFT || virtual_key == VK_CONTROL || virtual_key == VK_MENU || virtual_key == VK_LWIN ||
           virtual_key == VK_RWIN || virtual_key == VK_CAPITAL;
}

}  // namespace

bool console_closes_with_game() {
    if (!console_window_shown()) return false;
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_key_before_closing() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) return;
    std::wstring prompt = widen("按任意键关闭窗口");
    DWORD written = 0;
    WriteConsoleW(output, prompt.data(), static_cast<DWORD>(prompt.size()), &written, nullptr);
    // Key events only: Ctrl+C is a key here too, and ends the wait as any other.
    SetConsoleMode(input, ENABLE_EXTENDED_FLAGS);
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (!ReadConsoleInputW(input, &record, 1, &count) || count == 0) break;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (record.EventType == KEY_EVENT && key.bKeyDown && !modifier(key.wVirtualKeyCode)) break;
    }
    SetConsoleMode(input, mode | ENABLE_EXTENDED_FLAGS);
}

}  // namespace qbx::platform
