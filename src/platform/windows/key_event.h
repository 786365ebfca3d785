// What a key event from the Windows console means to the game. Pure (the
// fields of a KEY_EVENT_RECORD as plain numbers), so it is tested anywhere.
#pragma once

#include <cstdint>

namespace qbx::platform {

enum class ConsoleKey {
    ignored,    // a release, or a modifier or lock key on its own
    keystroke,  // a press or auto-repeat: ends a wait for a key
    interrupt,  // Ctrl+C, which the game's input mode delivers as a key
};

// The fields of a KEY_EVENT_RECORD the decision needs.
struct ConsoleKeyEvent {
    bool key_down;
    int virtual_key;
    char16_t character;
    std::uint32_t control_keys;  // dwControlKeyState
};

namespace console_keys {
// Virtual-key codes and control-key flags, as Windows numbers them.
inline constexpr int SHIFT = 0x10, CONTROL = 0x11, MENU = 0x12, CAPITAL = 0x14;
inline constexpr int LWIN = 0x5B, RWIN = 0x5C, NUMLOCK = 0x90, SCROLL = 0x91;
inline constexpr int LSHIFT = 0xA0, RMENU = 0xA5;
inline constexpr std::uint32_t RIGHT_ALT = 0x1, LEFT_ALT = 0x2, RIGHT_CTRL = 0x4, LEFT_CTRL = 0x8;
}  // namespace console_keys

constexpr bool is_modifier_key(int vk) {
    using namespace console_keys;
    return vk == SHIFT || vk == CONTROL || vk == MENU || vk == CAPITAL || vk == LWIN || vk == RWIN || vk == NUMLOCK ||
           vk == SCROLL || (vk >= LSHIFT && vk <= RMENU);
}

constexpr ConsoleKey classify_key_event(const ConsoleKeyEvent& e) {
    using namespace console_keys;
    if (!e.key_down) return ConsoleKey::ignored;
    // Ctrl+C types the control character ETX; AltGr (Ctrl+Alt) with C is
    // a character of its own on some layouts, not an interrupt.
    bool ctrl = e.control_keys & (LEFT_CTRL | RIGHT_CTRL);
    bool alt = e.control_keys & (LEFT_ALT | RIGHT_ALT);
    if (e.character == u'\x03' || (e.virtual_key == 'C' && ctrl && !alt)) return ConsoleKey::interrupt;
    return is_modifier_key(e.virtual_key) ? ConsoleKey::ignored : ConsoleKey::keystroke;
}

}  // namespace qbx::platform
