// The game's console: the terminal it plays on and the typed input read
// from it, with colours, clearing, the press-then-poll key model and its
// chords, sleeps, the "not yet" message box and the logo.
#pragma once

#include <string_view>

#include "console/input.h"
#include "platform/terminal.h"

namespace qbx {

using platform::Terminal;

struct Console {
    explicit Console(Terminal& terminal) : terminal(terminal), input(terminal) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Terminal& terminal;
    TypedInput input;
};

// Colours by console attribute (foreground number, background × 16).
enum Colour {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    DARK_YELLOW = 6,
    WHITE = 7,
    GREY = 8,
    BRIGHT_BLUE = 9,
    BRIGHT_GREEN = 10,
    BRIGHT_CYAN = 11,
    BRIGHT_RED = 12,
    BRIGHT_MAGENTA = 13,
    BRIGHT_YELLOW = 14,
    BRIGHT_WHITE = 15,
};

void set_colour(Console& console, int attribute);
// Back to the game's plain white.
void reset_colour(Console& console);
// Writes GBK text, optionally setting a colour first.
void put(Console& console, std::string_view text);
void put(Console& console, int attribute, std::string_view text);
void put(Console& console, long long number);
void show_cursor(Console& console, bool visible);

void clear_screen(Console& console);
void wait_for_key(Console& console);
// Sleeps, truncated to whole milliseconds.
void sleep_seconds(Console& console, double seconds);
// The message box of a key that does nothing yet.
void coming_soon_box(Console& console);

bool key_down(Console& console, int virtual_key);
// Ctrl held with a letter. On the main menu Ctrl+E opens the settings and
// Ctrl+Z the notice board; in play Ctrl+Z leaves a level or skips a story,
// and Ctrl with a move key fires the energy shotgun that way.
bool ctrl_chord(Console& console, int letter);

void draw_logo(Console& console);

}  // namespace qbx
