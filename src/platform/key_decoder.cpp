#include "platform/key_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/terminal.h"

namespace qbx::platform {
namespace {

constexpr char ESC = 0x1B;

// Kitty numbers for keys without a character.
constexpr int KITTY_LEFT_CTRL = 57442;
constexpr int KITTY_RIGHT_CTRL = 57448;
constexpr int KITTY_KEYPAD_ENTER = 57414;
constexpr bool is_kitty_modifier(int code) {
    return (code >= 57441 && code <= 57454)     // Shift, Ctrl, Alt, Super, Hyper, Meta, ISO shifts
           || (code >= 57358 && code <= 57360);  // Caps, Scroll and Num Lock
}

// Kitty keys written as CSI number ~ or CSI 1 letter get codes outside
// Unicode so that they never meet a character key.
constexpr int TILDE_KEY_BASE = 0x110000;
constexpr int LETTER_KEY_BASE = 0x120000;

constexpr int MOD_CTRL = 4;
constexpr int MOD_LOCKS = 64 | 128;  // Caps Lock, Num Lock: not chords

KeyEvent key(KeyEvent::Kind kind, int code, int vk, bool ctrl = false) {
    return KeyEvent{kind, code, vk, false, ctrl};
}

// The polled virtual key of a character, or 0.
int vk_of_char(int c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    switch (c) {
        case '\r': return VK_RETURN;
        case '\t': return VK_TAB;
        case ESC: return VK_ESCAPE;
        case ' ': return VK_SPACE;
        default: return 0;
    }
}

// A byte sent by a plain terminal. 0x01-0x1A are Ctrl+letter, except the
// three that are keys of their own on every keyboard: Tab, Enter and Esc.
KeyEvent byte_key(unsigned char b) {
    if (b >= 0x01 && b <= 0x1A && b != '\t' && b != '\r')
        return key(KeyEvent::tap, b, 'A' + b - 1, true);
    int vk = vk_of_char(b);
    return key(KeyEvent::tap, vk ? vk : b, vk);
}

// Field `index` (';'-separated) and sub-field `sub` (':'-separated) of CSI
// parameters as a number; `fallback` when absent or empty.
int field(std::string_view params, int index, int sub, int fallback) {
    for (; index > 0; --index) {
        auto semi = params.find(';');
        if (semi == std::string_view::npos) return fallback;
        params.remove_prefix(semi + 1);
    }
    params = params.substr(0, params.find(';'));
    for (; sub > 0; --sub) {
        auto colon = params.find(':');
        if (colon == std::string_view::npos) return fallback;
        params.remove_prefix(colon + 1);
    }
    params = params.substr(0, params.find(':'));
    if (params.empty()) return fallback;
    int value = 0;
    for (char c : params) {
        if (c < '0' || c > '9') return fallback;
        if (value < 10'000'000) value = value * 10 + (c - '0');
    }
    return value;
}

// A key reported by CSI: kitty's "code;mods:event u", or the legacy forms
// "number;mods:event ~" and "1;mods:event A" that kitty also uses.
KeyEvent csi_key(std::string_view params, char final, KeyMode mode) {
    int code = 0;
    if (final == 'u')
        code = field(params, 0, 0, 0);
    else if (final == '~')
        code = TILDE_KEY_BASE + field(params, 0, 0, 0);
    else
        code = LETTER_KEY_BASE + final;
    // The field is 1 + the modifier bits; below 1 it carries none.
    int mods = (std::max(field(params, 1, 0, 1), 1) - 1) & ~MOD_LOCKS;
    bool ctrl = (mods & MOD_CTRL) != 0;

    KeyEvent::Kind kind = KeyEvent::tap;
    if (mode == KeyMode::exact) {
        switch (field(params, 1, 1, 1)) {
            case 2: kind = KeyEvent::repeat; break;
            case 3: kind = KeyEvent::release; break;
            default: kind = KeyEvent::press; break;
        }
    }
    KeyEvent event = key(kind, code, 0, ctrl);
    if (final != 'u') return event;
    if (code == KITTY_LEFT_CTRL || code == KITTY_RIGHT_CTRL) event.vk = VK_CTRL;
    else if (code == KITTY_KEYPAD_ENTER) event.vk = VK_RETURN;
    else if (code < 128) event.vk = vk_of_char(code);
    event.modifier = is_kitty_modifier(code);
    return event;
}

// What a complete CSI sequence means; nothing for replies we did not ask for.
std::optional<KeyEvent> csi_event(std::string_view params, char final, KeyMode mode) {
    if (params.empty() && final == 'I') return KeyEvent{KeyEvent::focus_in};
    if (params.empty() && final == 'O') return KeyEvent{KeyEvent::focus_out};
    if (!params.empty() && params[0] == '?') {
        if (final == 'u') return KeyEvent{KeyEvent::flags_reply, field(params.substr(1), 0, 0, 0)};
        if (final == 'c') return KeyEvent{KeyEvent::attributes_reply};
    }
    if (!params.empty() && params[0] >= '<' && params[0] <= '?') return std::nullopt;
    // Intermediate bytes and the other finals are reports (a cursor
    // position, a window size, a mode's state), never a key.
    if (params.find_first_of(" !\"#$%&'()*+,-./") != std::string_view::npos) return std::nullopt;
    if (std::string_view("u~ABCDEFHPQSZ").find(final) == std::string_view::npos) return std::nullopt;
    return csi_key(params, final, mode);
}

bool is_csi_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_csi_inner(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

}  // namespace

EscapeSequence scan_escape(std::string_view in) {
    if (in.size() < 2) return {EscapeSequence::cut_off, in.size()};
    if (in[1] == ESC) return {EscapeSequence::lone_escape, 1};
    if (in[1] == 'O') return in.size() == 2 ? EscapeSequence{EscapeSequence::cut_off, 2} : EscapeSequence{EscapeSequence::ss3, 3};
    if (in[1] != '[') return {EscapeSequence::alt, 1};
    std::size_t end = 2;
    while (end < in.size() && is_csi_inner(static_cast<unsigned char>(in[end]))) ++end;
    if (end == in.size()) return {EscapeSequence::cut_off, end};
    if (!is_csi_final(static_cast<unsigned char>(in[end]))) return {EscapeSequence::broken_csi, end};
    return {EscapeSequence::csi, end + 1};
}

DecodedKeys decode_keys(std::string_view in, KeyMode mode, int quiet_ms) {
    DecodedKeys out;
    const bool stale = quiet_ms >= ESCAPE_WAIT_MS;
    const KeyEvent unknown_key = key(KeyEvent::tap, 0, 0);
    std::size_t i = 0;
    while (i < in.size()) {
        if (in[i] != ESC) {
            out.events.push_back(byte_key(static_cast<unsigned char>(in[i])));
            ++i;
            continue;
        }
        EscapeSequence seq = scan_escape(in.substr(i));
        switch (seq.kind) {
            case EscapeSequence::cut_off:
                if (!stale) {
                    out.consumed = i;
                    return out;
                }
                out.events.push_back(seq.length == 1 ? byte_key(ESC) : unknown_key);
                break;
            case EscapeSequence::lone_escape: out.events.push_back(byte_key(ESC)); break;
            case EscapeSequence::alt: break;  // the key itself comes next
            case EscapeSequence::ss3:         // F1-F4 and the keypad on plain terminals
            case EscapeSequence::broken_csi:  // the byte that broke it comes next
                out.events.push_back(unknown_key);
                break;
            case EscapeSequence::csi: {
                std::string_view body = in.substr(i + 2, seq.length - 3);
                if (auto event = csi_event(body, in[i + seq.length - 1], mode)) out.events.push_back(*event);
                break;
            }
        }
        i += seq.length;
    }
    out.consumed = i;
    return out;
}

}  // namespace qbx::platform
