#include "console/console.h"

#include <string>

namespace qbx {
namespace {

Terminal* active = nullptr;

bool ctrl_chord(int letter) { return key_down(platform::VK_CTRL) && key_down(letter); }

}  // namespace

void set_terminal(Terminal* terminal) { active = terminal; }
Terminal& terminal() { return *active; }

void color(Terminal& handle, int attribute) { handle.set_attribute(attribute); }
void colorclear(Terminal& handle) { handle.set_attribute(WHITE); }
void put(Terminal& handle, std::string_view text) { handle.write(text); }
void put(Terminal& handle, int attribute, std::string_view text) {
    handle.set_attribute(attribute);
    handle.write(text);
}
void put(Terminal& handle, long long number) { handle.write(std::to_string(number)); }
void cursor(Terminal& handle, bool visible) { handle.set_cursor_visible(visible); }

void cls() { active->clear_screen(); }
void pause() { active->wait_key(); }
void wait(double x) { active->sleep_ms(static_cast<int>(x * 1000)); }
void qd(Terminal& window) { window.message_box("敬请期待", "该功能暂未实现,敬请期待!"); }

bool key_down(int virtual_key) { return active->key_held(virtual_key); }
bool Ctrl_E() { return ctrl_chord('E'); }
bool exit() { return ctrl_chord('Z'); }
bool GUN_W() { return ctrl_chord('W'); }
bool GUN_A() { return ctrl_chord('A'); }
bool GUN_S() { return ctrl_chord('S'); }
bool GUN_D() { return ctrl_chord('D'); }

void logo(Terminal& handle) {
    put(handle, BRIGHT_YELLOW, "新");
    colorclear(handle);
    put(handle, "·");
    static const struct {
        int colour;
        const char* glyph;
    } name[] = {{RED, "奇"}, {DARK_YELLOW, "葩"}, {GREEN, "闯"}, {BLUE, "关"}, {MAGENTA, "记"}};
    for (const auto& g : name) put(handle, g.colour, g.glyph);
    put(handle, "\n");
    colorclear(handle);
}

}  // namespace qbx
