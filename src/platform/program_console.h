// What the program asks of the console it was started in: the terminal the
// game plays on, and outside the game how the console reports keys, what
// standard input and output are, and a last word once the game's own
// screen is gone. The one seam where the program meets the backend of the
// system it was built for: each native backend (posix/, windows/) defines
// all of it in its program_console.cpp, and the build picks the backend.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/framed_terminal.h"
#include "platform/key_decoder.h"
#include "platform/screen_model.h"
#include "platform/view_console.h"

namespace qbx::platform {

// Takes the locale the environment names for characters (LC_CTYPE), which
// says how the console encodes text. First thing in main.
void take_character_locale();

// Takes over the console of standard input and output for the game; it is
// put back as it was when the terminal goes. Throws std::runtime_error (or
// GameExit) when that cannot be done.
std::unique_ptr<FramedTerminal> open_program_console();

// Both standard input and output are a terminal (a console on Windows).
bool on_terminal();
// Standard output is open: were it closed, the next file the game opens
// would take its place and get the screens.
bool output_open();
// Standard output writes its bytes as they are (no "\r" before a "\n" on
// Windows), for screens compared byte for byte.
void write_output_unchanged();
// Why a session cannot be recorded to path, "" when nothing is known
// against it. The file is opened once without waiting where the system
// allows: a FIFO nobody reads would make an ordinary open wait, with the
// terminal taken over and the game deaf to Ctrl+C.
std::string cannot_record_to(const std::string& path);

// Recorded runs are watched on the console of standard input and output:
// why that cannot be done here, "" when it can.
std::string cannot_watch_here();
// Takes that console over for the viewer until it goes; asked for only
// where cannot_watch_here() is "".
std::unique_ptr<ViewConsole> open_view_console();
// The columns each glyph takes on that console, to lay a run out for it.
GlyphColumns view_glyph_columns();

// For --help and --keys: the same probe the game makes at start, with the
// terminal restored afterwards (every Windows console reports exact keys).
KeyMode probe_key_mode();

// A sentence or two for the player about what the mode means.
std::string describe_key_mode(KeyMode mode);

// Repeats a GBK message on the main screen after the game's own screen is
// gone, so the player sees why the game ended. A window that would close
// with the game (a double-clicked qbx.exe) stays until a key is pressed.
void tell_after_exit(std::string_view gbk);

}  // namespace qbx::platform
