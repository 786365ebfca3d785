// The Windows console backend in whatever console this runs in (a Wine
// console window in the checks), driven by a session script: keys, lines
// and time come from the script as in a replay, and everything the game
// draws goes through the real console output. At every key wait and every
// frame of a real-time run the window's cells are read back and appended to a file: a line "--- N code
// page CP font FACE" and then one line per row, every cell's character in UTF-8 (U+0000 as a
// space), so that a check can see which cell each glyph landed in and in which font. The
// console's font before the game and once the program has put it back follow on lines
// "font before: FACE" and "font after: FACE".
//
// usage: qbx_console_cells SESSION_FILE CELLS_FILE
#include "platform/forwarding_terminal.h"
#include "platform/replay/virtual_terminal.h"
#include "platform/windows/console_font.h"
#include "platform/windows/terminal.h"
#include "run_game.h"

// After the game's headers: its key names are macros here.
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace qbx::platform;

std::string utf8(wchar_t unit) {
    char bytes[4];
    int n = WideCharToMultiByte(CP_UTF8, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
    return std::string(bytes, n > 0 ? n : 0);
}

// The console window's cells, row by row.
std::string window_cells() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(output, &info);
    SMALL_RECT region = info.srWindow;
    const int rows = region.Bottom - region.Top + 1;
    const int columns = region.Right - region.Left + 1;
    std::basic_string<CHAR_INFO> read(static_cast<std::size_t>(rows * columns), CHAR_INFO{});
    ReadConsoleOutputW(output, read.data(), COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}, COORD{0, 0},
                       &region);
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            wchar_t unit = read[static_cast<std::size_t>(r * columns + c)].Char.UnicodeChar;
            text += unit == 0 ? " " : utf8(unit);
        }
        text += '\n';
    }
    return text;
}

std::string font_face() {
    std::string face;
    for (wchar_t unit : console_font_face(GetStdHandle(STD_OUTPUT_HANDLE))) face += utf8(unit);
    return face;
}

class ReadBackConsole : public ForwardingTerminal {
public:
    ReadBackConsole(VirtualTerminal& game, const char* cells_file)
        : ForwardingTerminal(game), game_(game), cells_(cells_file, std::ios::binary) {}

    void write(std::string_view gbk) override {
        game_.write(gbk);
        console_.write(gbk);
    }
    void set_attribute(int attribute) override {
        game_.set_attribute(attribute);
        console_.set_attribute(attribute);
    }
    void clear_screen() override {
        game_.clear_screen();
        console_.clear_screen();
    }
    void set_cursor_visible(bool visible) override {
        game_.set_cursor_visible(visible);
        console_.set_cursor_visible(visible);
    }
    void set_real_time(bool on) override {
        game_.set_real_time(on);
        real_time_ = on;
    }
    void wait_key() override {
        read_back();
        game_.wait_key();
    }
    void sleep_ms(int ms) override {
        if (real_time_) read_back();
        game_.sleep_ms(ms);
    }

private:
    void read_back() {
        console_.sleep_ms(0);  // the frame goes out
        cells_ << "--- " << ++frames_ << " code page " << GetConsoleOutputCP() << " font " << font_face() << "\n"
               << window_cells() << std::flush;
    }

    VirtualTerminal& game_;
    WindowsTerminal console_;
    std::ofstream cells_;  // binary: one line end a row, as written
    int frames_ = 0;
    bool real_time_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream session;
    session << file.rdbuf();
    VirtualTerminal game(session.str());
    std::string before = font_face();
    {
        ReadBackConsole console(game, argv[2]);
        try {
            qbx::run_game(console, qbx::platform::SaveFolder());  // the folder it is started in
        } catch (const ScriptEnd&) {}
    }
    restore_console_font();  // as it is when the program ends
    std::ofstream(argv[2], std::ios::binary | std::ios::app)
        << "font before: " << before << "\nfont after: " << font_face() << "\n";
    return 0;
}
