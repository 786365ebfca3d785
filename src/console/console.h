// The game's console primitives: colours, clearing, the press-then-poll key
// model and its chords, sleeps, the "not yet" message box and the logo.
#pragma once

#include <string_view>

#include "platform/terminal.h"

namespace qbx {

using platform::Terminal;

// The terminal that cls/pause/wait/key_down talk to; main sets it once.
void set_terminal(Terminal* terminal);
Terminal& terminal();

// Colours by console attribute (foreground number, background × 16).
enum Colour {
    BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, DARK_YELLOW = 6, WHITE = 7,
    GREY = 8, BRIGHT_BLUE = 9, BRIGHT_GREEN = 10, BRIGHT_CYAN = 11, BRIGHT_RED = 12,
    BRIGHT_MAGENTA = 13, BRIGHT_YELLOW = 14, BRIGHT_WHITE = 15,
};

void color(Terminal& handle, int attribute);
void colorclear(Terminal& handle);
// Writes GBK text, optionally setting a colour first.
void put(Terminal& handle, std::string_view text);
void put(Terminal& handle, int attribute, std::string_view text);
void put(Terminal& handle, long long number);
void cursor(Terminal& handle, bool visible);

void cls();
void pause();
// Sleeps x seconds, truncated to whole milliseconds.
void wait(double x);
void qd(Terminal& window);

bool key_down(int virtual_key);
bool Ctrl_E();
bool exit();  // Ctrl+Z
bool GUN_W();
bool GUN_A();
bool GUN_S();
bool GUN_D();

void logo(Terminal& handle);

}  // namespace qbx
