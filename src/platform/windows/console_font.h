// The console's font and the game's glyphs: a console whose font has no
// Chinese (the usual one of an English Windows, or of a fresh Wine prefix)
// shows every glyph as an empty box. Such a console is switched to a
// monospace font with the glyphs, for this process only.
#pragma once

#include <string>

namespace qbx::platform {

// Monospace fonts with Chinese glyphs, best first: those that ship with
// Windows, then those of the font packages Wine finds on Linux.
inline constexpr const wchar_t* CHINESE_CONSOLE_FONTS[] = {
    L"NSimSun", L"SimHei", L"WenQuanYi Zen Hei Mono", L"WenQuanYi Micro Hei Mono", L"Noto Sans Mono CJK SC",
};

// Where the console's font cannot show the game's glyphs, switches the
// console of this screen buffer to the first of CHINESE_CONSOLE_FONTS the
// system has, until the program ends (the player's font comes back then).
// Returns a line for the player naming the font to set where the system
// has none of them, "" otherwise. Consoles that draw with fonts of their
// own choosing (Windows Terminal, Wine's console on a terminal) are left
// as they are.
std::string show_game_glyphs(void* output);

// The console's font as the program found it. Safe to call more than once;
// runs by itself when the program ends.
void restore_console_font();

// The face name of the console's font.
std::wstring console_font_face(void* output);

}  // namespace qbx::platform
