// Plays the recorded sessions of the read-back tests (support/
// painted_sessions.h), painting as for one kind of terminal, and writes
// what a real terminal is to be fed and what it must show after each
// frame, for a test that feeds a real terminal and reads its screen back.
//
//   painted_frames KIND FILE [ROWSxCOLUMNS...]
//       paints for KIND (unknown, xterm, xterm.js, kitty, tmux); for
//       xterm.js as the page's backend does, with synchronized output
//   painted_frames --probe FILE [ROWSxCOLUMNS...]
//       asks its terminal (standard input and output, in raw mode) what it
//       is, as the game does at its start, and paints for what it says
//
// The window changes size every few frames, through the sizes given
// (those of the emulated read-back test by default). FILE holds one JSON
// object a line, in the order the terminal is to take them:
//   {"terminal": KIND, "synchronized_output": BOOL}   first, what was painted for
//   {"session": WHAT}                  a session starts, after the window
//                                      took its first size and the screen was reset
//   {"resize": [ROWS, COLUMNS]}        the window takes this size
//   {"feed": BASE64}                   bytes the terminal gets
//   {"shows": N, "text": [...], "looks": [...], "cursor": [ROW, COLUMN] or null}
//       the screen after frame N: per row, its glyphs left to right (a
//       wide glyph once, blanks as spaces), and two characters a column,
//       the colour its glyph is shown in and its background, reverse video
//       applied: 0-9 a-f an index of the 16-colour palette, F and B the
//       terminal's default foreground and background, and - for the glyph
//       colour of a blank (it shows none); the right half of a wide glyph
//       as its left. The cursor where it shows, null when hidden.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hub/main_menu.h"
#include "platform/posix/input.h"
#include "platform/posix/key_probe.h"
#include "platform/save_folder.h"
#include "platform/terminal.h"
#include "support/painted_sessions.h"

namespace {

using namespace qbx::platform;
using qbx::test::PaintedSession;
using qbx::test::RecordedSession;

std::string base64(std::string_view bytes) {
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += DIGITS[n >> 18 & 63];
        out += DIGITS[n >> 12 & 63];
        out += i + 1 < bytes.size() ? DIGITS[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? DIGITS[n & 63] : '=';
    }
    return out;
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The colour a terminal shows for a Windows colour: its palette index.
char palette_digit(int windows_colour) {
    const int index =
        ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2) | (windows_colour & 8);
    return "0123456789abcdef"[index];
}

// The two characters of a cell's look (see above).
std::string look_of(const Cell& cell) {
    const int fg = cell.attribute & 0x0F;
    const int bg = (cell.attribute >> 4) & 0x0F;
    char ink = fg == 7 && bg == 0 ? 'F' : palette_digit(fg);
    char paper = bg == 0 ? 'B' : palette_digit(bg);
    if (cell.attribute & REVERSE_VIDEO) std::swap(ink, paper);
    return {cell.blank() ? '-' : ink, paper};
}

class Recorder : public qbx::test::TerminalUnderTest {
public:
    explicit Recorder(const std::string& path) : out_(path, std::ios::binary) {}

    void line(const std::string& json) { out_ << json << "\n"; }
    bool good() const { return out_.good(); }

    void resize(ScreenSize size) override {
        line("{\"resize\": [" + std::to_string(size.rows) + ", " + std::to_string(size.columns) + "]}");
    }
    void feed(std::string_view bytes) override {
        if (!bytes.empty()) line("{\"feed\": \"" + base64(bytes) + "\"}");
    }
    void shows(const View& view, int frame) override {
        std::string text;
        std::string looks;
        const Grid& grid = view.grid;
        for (int r = 0; r < grid.size.rows; ++r) {
            std::string row;
            std::string row_looks;
            for (int c = 0; c < grid.size.columns; ++c) {
                const Cell& cell = grid.at(r, c);
                if (cell.part == Cell::wide_right) {
                    row_looks += c > 0 ? look_of(grid.at(r, c - 1)) : look_of(cell);
                    continue;
                }
                row += cell.glyph <= 0xFF ? std::string(1, static_cast<char>(cell.glyph)) : encoding_.glyph(cell.glyph);
                row_looks += look_of(cell);
            }
            text += (r ? ", " : "") + json_string(row);
            looks += (r ? ", " : "") + json_string(row_looks);
        }
        const std::string cursor = view.cursor_visible ? "[" + std::to_string(view.cursor_row) + ", " +
                                                             std::to_string(view.cursor_column) + "]"
                                                       : "null";
        line("{\"shows\": " + std::to_string(frame) + ", \"text\": [" + text + "], \"looks\": [" + looks +
             "], \"cursor\": " + cursor + "}");
    }

private:
    TerminalEncoding encoding_{"UTF-8"};
    std::ofstream out_;
};

bool parse_size(const std::string& text, ScreenSize& size) {
    return std::sscanf(text.c_str(), "%dx%d", &size.rows, &size.columns) == 2 && size.rows > 0 && size.columns > 0;
}

bool parse_kind(const std::string& name, TerminalKind& kind) {
    for (TerminalKind k : ALL_TERMINAL_KINDS)
        if (terminal_kind_name(k) == name) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<ScreenSize> sizes;
    for (int i = 3; i < argc; ++i) {
        ScreenSize size;
        if (!parse_size(argv[i], size)) {
            std::fprintf(stderr, "painted_frames: %s is no size (ROWSxCOLUMNS)\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) sizes = qbx::test::PAINTED_SIZES;
    TerminalKind kind = TerminalKind::unknown;
    bool synchronized_output = false;
    if (argc >= 3 && std::string(argv[1]) == "--probe") {
        InputReader input(STDIN_FILENO, KeyMode::fallback);
        const TerminalAnswers answers = probe_terminal(STDOUT_FILENO, input);
        kind = answers.kind;
        synchronized_output = answers.synchronized_output;
    } else if (argc >= 3 && parse_kind(argv[1], kind)) {
        synchronized_output = kind == TerminalKind::xterm_js || kind == TerminalKind::kitty;
    } else {
        std::fprintf(stderr, "usage: painted_frames (KIND | --probe) FILE [ROWSxCOLUMNS...]\n");
        return 2;
    }

    Recorder recorder(argv[2]);
    recorder.line("{\"terminal\": " + json_string(terminal_kind_name(kind)) +
                  ", \"synchronized_output\": " + (synchronized_output ? "true" : "false") + "}");
    const auto folder = std::filesystem::temp_directory_path() / ("qbx-painted-frames-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(QBX_SOURCE_DIR "/strings", folder / "strings", std::filesystem::copy_options::recursive);
    int status = 0;
    for (const RecordedSession& recorded : qbx::test::recorded_sessions(QBX_SOURCE_DIR)) {
        std::filesystem::remove(folder / "userdata.txt");
        // Each session starts as on a fresh terminal.
        recorder.resize(sizes[0]);
        recorder.feed("\x1b[0m\x1b[?25h\x1b[H\x1b[2J");
        recorder.line("{\"session\": " + json_string(recorded.what) + "}");
        VirtualTerminal game(recorded.session);
        PaintedSession painted(game, sizes, kind, synchronized_output, recorder);
        try {
            qbx::sign_in_then_menu(painted, SaveFolder(folder));
        } catch (const ScriptEnd&) {
        } catch (const GameExit&) {}
        if (!game.script_done() || painted.boxes() != recorded.boxes) {
            std::fprintf(stderr, "painted_frames: %s did not play to its end\n", recorded.what);
            status = 1;
        }
    }
    std::filesystem::remove_all(folder);
    if (!recorder.good()) {
        std::fprintf(stderr, "painted_frames: cannot write %s\n", argv[2]);
        return 1;
    }
    return status;
}
