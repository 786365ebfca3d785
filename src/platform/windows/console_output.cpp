#include "platform/windows/console_output.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// What "cls" does: every cell of the buffer blank in the given attribute,
// the cursor in the top left corner.
void clear(HANDLE output, int attribute) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) return;
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done = 0;
    COORD origin{0, 0};
    FillConsoleOutputCharacterW(output, L' ', cells, origin, &done);
    FillConsoleOutputAttribute(output, static_cast<WORD>(attribute), cells, origin, &done);
    SetConsoleCursorPosition(output, origin);
}

// Older consoles take at most about 64 KB per call. GBK has no characters
// outside the BMP, so a cut never splits a surrogate pair.
constexpr std::size_t MAX_WRITE = 16 * 1024;

void write_text(HANDLE output, const std::wstring& text) {
    for (std::size_t at = 0; at < text.size(); at += MAX_WRITE) {
        DWORD written = 0;
        DWORD count = static_cast<DWORD>(std::min(MAX_WRITE, text.size() - at));
        WriteConsoleW(output, text.data() + at, count, &written, nullptr);
    }
}

}  // namespace

void draw_frame(void* output, const ConsoleFrame& frame) {
    if (frame.clear_with) clear(output, *frame.clear_with);
    for (const ConsoleRun& run : frame.runs) {
        SetConsoleTextAttribute(output, static_cast<WORD>(run.attribute));
        write_text(output, widen(run.gbk));
    }
    SetConsoleTextAttribute(output, static_cast<WORD>(frame.attribute));
    if (frame.cursor_visible) {
        CONSOLE_CURSOR_INFO cursor{1, *frame.cursor_visible};
        SetConsoleCursorInfo(output, &cursor);
    }
}

}  // namespace qbx::platform
