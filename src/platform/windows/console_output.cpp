/*
 * Puts a frame on the console, shifting its window coordinates by the window's place in the screen
 * buffer. Cells, if there are any, are converted from GBK to UTF-16 and written first. The cursor
 * and the text attribute are set in either case, so a frame without cells can still move the
 * cursor.
 */
#include "platform/windows/console_output.h"

#include <windows.h>

#include <vector>

#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// A GBK glyph as one UTF-16 unit: GBK has no characters outside the BMP.
wchar_t utf16(std::uint16_t glyph) {
    // Indexed by the glyph's 16-bit value; zero marks an entry not converted yet.
    static std::vector<wchar_t> known(0x10000, 0);
    wchar_t& unit = known[glyph];
    if (unit == 0) {
        char gbk[2] = {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)};
        // 0x41 is converted as one byte, 0xD0C2 as the two bytes D0 C2.
        std::wstring wide = glyph > 0xFF ? widen(std::string_view(gbk, 2)) : widen(std::string_view(gbk + 1, 1));
        unit = wide.size() == 1 ? wide[0] : L'?';
    }
    return unit;
}

}  // namespace

void draw_frame(void* output, const ConsoleFrame& frame, WindowOrigin origin) {
    if (frame.has_cells()) {
        std::vector<CHAR_INFO> cells(frame.cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i].Char.UnicodeChar = utf16(frame.cells[i].glyph);
            cells[i].Attributes = frame.cells[i].attributes;
        }
        // Both edges belong to the rectangle: columns 3 to 6 give a width of 4.
        COORD size{static_cast<SHORT>(frame.right - frame.left + 1), static_cast<SHORT>(frame.bottom - frame.top + 1)};
        SMALL_RECT region{static_cast<SHORT>(origin.column + frame.left), static_cast<SHORT>(origin.row + frame.top),
                          static_cast<SHORT>(origin.column + frame.right),
                          static_cast<SHORT>(origin.row + frame.bottom)};
        WriteConsoleOutputW(output, cells.data(), size, COORD{0, 0}, &region);
    }
    CONSOLE_CURSOR_INFO cursor{1, frame.cursor_visible};
    SetConsoleCursorInfo(output, &cursor);
    SetConsoleCursorPosition(output, COORD{static_cast<SHORT>(origin.column + frame.cursor_column),
                                           static_cast<SHORT>(origin.row + frame.cursor_row)});
    SetConsoleTextAttribute(output, static_cast<WORD>(frame.attribute));
}

}  // namespace qbx::platform
