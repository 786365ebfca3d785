/*
 * Answers for Windows what the program asks of its console: the terminal to play on, the state of
 * the standard streams and a last message after the game. Watching is refused with a text, and the
 * key mode is a fixed answer with nothing probed.
 */
#include "platform/program_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <clocale>
#include <cstdio>
#include <iostream>

#include "platform/windows/closing_window.h"
#include "platform/windows/terminal.h"
#include "platform/windows/wide.h"

namespace qbx::platform {

// Only the character category follows the user's locale, so number formatting keeps its decimal
// point.
void take_character_locale() { std::setlocale(LC_CTYPE, ""); }

std::unique_ptr<FramedTerminal> open_program_console() { return std::make_unique<WindowsTerminal>(); }

bool on_terminal() { return _isatty(_fileno(stdin)) && _isatty(_fileno(stdout)); }

bool output_open() { return _get_osfhandle(_fileno(stdout)) != -1; }

void write_output_unchanged() {
    // Flushed first, so that text already buffered goes out under the old mode; after the switch
    // "\n" is no longer written as "\r\n".
    std::cout.flush();
    _setmode(_fileno(stdout), _O_BINARY);
}

std::string cannot_watch_here() { return "--watch plays in a POSIX terminal; this Windows build cannot yet"; }

// Never asked for: cannot_watch_here() refuses first.
std::unique_ptr<ViewConsole> open_view_console() { return nullptr; }
GlyphColumns view_glyph_columns() { return double_width; }

// Opening a file never waits on Windows: nothing to find out before.
std::string cannot_record_to(const std::string&) { return ""; }

KeyMode probe_key_mode() { return KeyMode::exact; }

std::string describe_key_mode(KeyMode) {
    return "Exact held keys. Windows itself tells the game which keys are held down, so a key counts as "
           "held exactly while you hold it, chords like Ctrl+Z included.";
}

void tell_after_exit(std::string_view gbk) {
    std::wstring text = widen(std::string(gbk) + "\n");
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    if (!GetConsoleMode(err, &mode)) {  // redirected: UTF-8, as the replays write
        std::fputs(narrow(text, UTF8_CODE_PAGE).c_str(), stderr);
        return;
    }
    WriteConsoleW(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // Redirected errors have returned above, so such a run never stops here for a key.
    if (console_closes_with_game()) wait_for_key_before_closing();
}

}  // namespace qbx::platform
