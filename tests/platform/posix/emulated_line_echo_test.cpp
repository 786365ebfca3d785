// The echo of a typed line, read back by a terminal emulator: erasing
// shows what a console shows, across wrapped rows and a scrolled window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/emulated_terminal.h"
#include "platform/posix/line_editor.h"

namespace qbx::platform {
namespace {

// Typed pieces go through a LineEditor, and the echo it returns is fed to an emulated terminal
// that already shows the prompt; the rows and the cursor are then compared with what should be
// left. The editor measures characters with the function here: one byte takes one column, a longer
// UTF-8 sequence two.
int columns(std::string_view character) { return character.size() == 1 ? 1 : 2; }

// Serves both the typed bytes and the UTF-32 rows expected on the screen.
template <class Text>
Text repeat(const Text& text, int times) {
    Text out;
    while (times-- > 0) out += text;
    return out;
}

const std::string WIDE = reinterpret_cast<const char*>(u8"你");
const std::u32string SHOWN_WIDE = U"你";
const std::u32string PROMPT = U"prompt>";

std::u32string xs(int count) { return std::u32string(count, U'x'); }

TEST(LineEcho, ErasingShowsWhatIsLeftOfTheLine) {
    constexpr int PROMPT_COLUMNS = 7;  // "prompt>"
    const struct Case {
        const char* what;
        ScreenSize window;
        int prompt_row;
        std::vector<std::string> arrivals;
        // Differs from prompt_row once the window scrolls: 7 + 300 columns from row 22 need four
        // rows, 22 to 25, so 24 rows scroll by two and the prompt ends up on row 20.
        int top;                           // the first row to look at
        std::vector<std::u32string> rows;  // what it and the rows below it show
        int cursor_row;
        // Counted from 0. A row just filled leaves the cursor on its last column: 7 + 72 + 1
        // columns give 79, and the wrap waits for the next character.
        int cursor_column;
        // clang-format off
    } cases[] = {
        {"a long line erased, then the code", {24, 80}, 2, {std::string(700, 'x'), "\x15", "Q0000"},
         2, {PROMPT + U"Q0000", U"", U"", U"", U"", U"", U"", U"", U"", U""}, 2, 12},
        {"backspace back over a wrapped row", {24, 80}, 2, {std::string(81, 'x'), repeat(std::string("\x7f"), 9), "y"},
         2, {PROMPT + xs(72) + U"y", U""}, 2, 79},
        {"backspace from the last column", {24, 80}, 2, {std::string(73, 'x'), "\x7f", "ab"},
         2, {PROMPT + xs(72) + U"a", U"b"}, 3, 1},
        {"a wide glyph that went on the next row", {24, 80}, 2, {repeat(WIDE, 37), "\x7f", "a"},
         2, {PROMPT + repeat(SHOWN_WIDE, 36) + U"a", U""}, 2, 79},
        {"Ctrl+W back over a row", {24, 80}, 2, {"ab " + std::string(100, 'x'), "\x17"},
         2, {PROMPT + U"ab", U"", U""}, 2, 10},
        {"the window scrolled, the line erased", {24, 80}, 22, {std::string(300, 'x'), "\x15", "ok"},
         20, {PROMPT + U"ok", U"", U"", U""}, 20, 9},
        {"the start scrolled out of the window", {5, 80}, 3, {std::string(400, 'x'), repeat(std::string("\x7f"), 370)},
         0, {U"       " + xs(30), U"", U"", U"", U""}, 0, 37},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmulatedTerminal emulated(c.window);
        // The escape sequence counts rows from 1, prompt_row from 0.
        emulated.feed("\x1b[" + std::to_string(c.prompt_row + 1) + "Hprompt>");
        LineEditor editor(true, columns, {c.window, c.prompt_row, PROMPT_COLUMNS});
        // Each piece is on the screen before the next is taken, so erasing works on rows already
        // drawn.
        for (const std::string& bytes : c.arrivals) emulated.feed(editor.take(bytes, 0));
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(emulated.row_text(c.top + static_cast<int>(r)), c.rows[r]) << "row " << c.top + r;
        EXPECT_EQ(emulated.cursor().row, c.cursor_row);
        EXPECT_EQ(emulated.cursor().col, c.cursor_column);
    }
}

}  // namespace
}  // namespace qbx::platform
