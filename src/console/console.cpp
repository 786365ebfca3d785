/*
 * Thin free functions that pass each call on to the console's terminal, so the screens need not
 * touch it directly. They keep no state of their own: the colour last set stays with the terminal
 * and applies to later text until something changes it.
 */
#include "console/console.h"

#include <string>

namespace qbx {

void set_colour(Console& console, int attribute) { console.terminal.set_attribute(attribute); }
void reset_colour(Console& console) { console.terminal.set_attribute(WHITE); }
void put(Console& console, std::string_view text) { console.terminal.write(text); }
// The attribute stays set after the text; callers that want plain white again call reset_colour.
void put(Console& console, int attribute, std::string_view text) {
    console.terminal.set_attribute(attribute);
    console.terminal.write(text);
}
void put(Console& console, long long number) { console.terminal.write(std::to_string(number)); }
void show_cursor(Console& console, bool visible) { console.terminal.set_cursor_visible(visible); }

void clear_screen(Console& console) { console.terminal.clear_screen(); }
void wait_for_key(Console& console) { console.terminal.wait_key(); }
void sleep_seconds(Console& console, double seconds) { console.terminal.sleep_ms(static_cast<int>(seconds * 1000)); }
void coming_soon_box(Console& console) { console.terminal.message_box("敬请期待", "该功能暂未实现,敬请期待!"); }

bool key_down(Console& console, int virtual_key) { return console.terminal.key_held(virtual_key); }
// Polls without waiting, and asks about the letter only once Ctrl is found held.
bool ctrl_chord(Console& console, int letter) {
    return key_down(console, platform::VK_CTRL) && key_down(console, letter);
}

void draw_logo(Console& console) {
    put(console, BRIGHT_YELLOW, "新");
    reset_colour(console);
    put(console, "·");
    static const struct {
        int colour;
        const char* glyph;
    } name[] = {{RED, "奇"}, {DARK_YELLOW, "葩"}, {GREEN, "闯"}, {BLUE, "关"}, {MAGENTA, "记"}};
    for (const auto& g : name) put(console, g.colour, g.glyph);
    put(console, "\n");
    // Leaves plain white behind, which the launch screen relies on when it writes the level's name
    // next without setting a colour.
    reset_colour(console);
}

}  // namespace qbx
