/*
 * Gives the program its POSIX console: checks on standard input and output, factories for the
 * objects that drive the terminal, and texts for the player. The terminal's modes are
 * process-wide, so a second TtyModes throws while one lives. The cannot_ functions return an empty
 * string when the thing can be done, otherwise the reason.
 */
#include "platform/program_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/ansi/encoding.h"
#include "platform/exact_key_terminals.h"
#include "platform/posix/character_locale.h"
#include "platform/posix/input.h"
#include "platform/posix/key_probe.h"
#include "platform/posix/key_state.h"
#include "platform/posix/terminal.h"
#include "platform/posix/tty_modes.h"
#include "platform/posix/view_console.h"

namespace qbx::platform {

// The game takes nothing from the locale but the terminal's codeset, and a
// locale named as UTF-8 gives UTF-8 whether it is installed or not (the C
// locale's ASCII counts as UTF-8 too): only other locales are loaded, which
// takes a good part of the start.
void take_character_locale() {
    if (!names_utf8(character_locale_name())) std::setlocale(LC_CTYPE, "");
}

std::unique_ptr<FramedTerminal> open_program_console() { return std::make_unique<PosixTerminal>(); }

bool on_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// Asks only whether the descriptor exists: output sent to a file or a pipe counts as open.
bool output_open() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }

// POSIX streams translate no line ends, so there is nothing to switch off.
void write_output_unchanged() {}

std::string cannot_watch_here() {
    if (on_terminal()) return "";
    return "--watch needs a terminal (to see a recording's screens as text, use --replay FILE)";
}

std::unique_ptr<ViewConsole> open_view_console() {
    return std::make_unique<PosixViewConsole>(STDIN_FILENO, STDOUT_FILENO);
}

GlyphColumns view_glyph_columns() {
    // Held by shared pointer: the returned function outlives this call and keeps the converter
    // alive.
    auto encoding = std::make_shared<const TerminalEncoding>(terminal_codeset());
    return [encoding](std::uint16_t glyph) { return encoding->columns(glyph); };
}

std::string cannot_record_to(const std::string& path) {
    // No O_TRUNC: a file already there keeps its bytes, though a missing one is created and stays.
    // O_NONBLOCK makes a FIFO without a reader fail with ENXIO instead of hanging here.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno == ENXIO ? "nothing reads from it" : std::strerror(errno);
    ::close(fd);
    return "";
}

KeyMode probe_key_mode() {
    // Raw input lets the terminal's answer arrive unechoed and without a newline. Declared first,
    // so the terminal is put back only after the reader is gone.
    TtyModes modes(STDIN_FILENO, STDOUT_FILENO);
    InputReader input(STDIN_FILENO, KeyMode::fallback);
    return probe_terminal(STDOUT_FILENO, input).keys;
}

std::string describe_key_mode(KeyMode mode) {
    if (mode == KeyMode::exact)
        return "Exact held keys: this terminal reports every key press and release (the kitty keyboard "
               "protocol), so a key counts as held exactly while you hold it, chords like Ctrl+Z included.";
    return "Approximate held keys: this terminal tells the game when a key is pressed but never when it is "
           "let go, so a key counts as held for " +
           std::to_string(KeyState::TAP_HOLD_MS) + " ms after it arrives (" +
           std::to_string(KeyState::REAL_TIME_HOLD_MS) +
           " ms in the pipe run), or until another key arrives. Taps work however fast they come: in a maze "
           "each one is a step. A key held down walks on once the terminal repeats it, after a short "
           "pause; in the pipe run tap W rather than hold it. Ctrl+Z and the other Ctrl chords work, but "
           "two keys held together do not: only the one pressed last counts. Terminals with the kitty "
           "keyboard protocol give exact keys: " +
           exact_key_terminals() + ".";
}

void tell_after_exit(std::string_view gbk) {
    // For use once the terminal is put back: text written on the alternate screen would vanish
    // with it.
    std::string text = TerminalEncoding(terminal_codeset()).convert(gbk) + "\n";
    std::fputs(text.c_str(), stderr);
}

}  // namespace qbx::platform
