// libFuzzer target for the line editor, built and run by the Clang build:
//   cmake --build --preset test-clang && ctest --preset test-clang -L fuzz
// or for longer: build/test-clang/tests/fuzz/line_editor_fuzz CORPUS_DIR
//
// Input: two bytes of settings (UTF-8 or GBK typing, how the bytes are
// cut into reads, the window's width and the prompt's place), then the
// terminal's bytes. Checks that no control byte ever reaches the echo but
// the editor's own cursor moves and erasures, that the line holds no
// control byte and stays within its limit, that Enter ends the line once
// the terminal has been quiet, and that bytes arriving in pieces give the
// line they give in one piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/posix/line_editor.h"

using namespace qbx::platform;

namespace {

int columns(std::string_view character) { return character.size() == 1 ? 1 : 2; }

void require(bool holds) {
    if (!holds) std::abort();
}

bool is_control(unsigned char b) { return b < 0x20 || b == 0x7F; }

// The echo's escape sequences are the editor's own: up (A), to a column
// (G), erase below (J) and scroll back (ESC M). Returns their length.
std::size_t own_sequence(std::string_view echo) {
    if (echo.substr(0, 2) == "\x1bM") return 2;
    if (echo.substr(0, 2) != "\x1b[") return 0;
    std::size_t end = 2;
    while (end < echo.size() && echo[end] >= '0' && echo[end] <= '9') ++end;
    if (end == echo.size()) return 0;
    if (echo[end] == 'J') return end == 2 ? 3 : 0;
    return (echo[end] == 'A' || echo[end] == 'G') && end > 2 ? end + 1 : 0;
}

void check_echo(std::string_view echo, bool utf8) {
    for (std::size_t i = 0; i < echo.size();) {
        const auto b = static_cast<unsigned char>(echo[i]);
        if (b == 0x1B) {
            std::size_t length = own_sequence(echo.substr(i));
            require(length > 0);
            i += length;
        } else if (b == '\b') {
            ++i;
        } else if (b == '\r') {
            require(echo.substr(i) == "\r\n");  // the line end, last
            i += 2;
        } else {
            require(!is_control(b));
            if (utf8 && b == 0xC2 && i + 1 < echo.size())
                require(static_cast<unsigned char>(echo[i + 1]) >= 0xA0);  // no C1 control
            ++i;
        }
    }
}

struct Typed {
    LineEditor::Status status;
    std::string line;
};

Typed type(std::string_view input, bool utf8, LineEditor::Start start, std::size_t step) {
    LineEditor editor(utf8, columns, start);
    for (std::size_t at = 0; at < input.size(); at += step) {
        check_echo(editor.take(input.substr(at, step), 0), utf8);
        require(editor.line().size() <= LineEditor::MAX_LINE);
        require(editor.rest().size() <= MAX_SEQUENCE + step);
    }
    // Quiet, then Enter: whatever was cut off is given up, and the line ends.
    check_echo(editor.take("", ESCAPE_WAIT_MS), utf8);
    check_echo(editor.take("\r", 0), utf8);
    require(editor.status() != LineEditor::Status::typing);
    for (char c : editor.line()) require(!is_control(static_cast<unsigned char>(c)));
    return {editor.status(), editor.line()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool utf8 = data[0] & 1;
    const std::size_t step = 1 + (data[0] >> 1) % 16;
    const LineEditor::Start start{{1 + data[1] % 8 * 3, 1 + data[1] % 97}, data[1] % 5, data[1] % 83};
    std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    Typed whole = type(input, utf8, start, input.size() + 1);
    Typed pieces = type(input, utf8, start, step);
    require(pieces.status == whole.status && pieces.line == whole.line);
    return 0;
}
