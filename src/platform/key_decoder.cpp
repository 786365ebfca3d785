#include "platform/key_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/terminal.h"
#include "platform/terminal_kind.h"

namespace qbx::platform {
namespace {

constexpr char ESC = 0x1B;
constexpr char BEL = 0x07;

// Kitty numbers for keys without a character.
constexpr int KITTY_LEFT_CTRL = 57442;
constexpr int KITTY_RIGHT_CTRL = 57448;
constexpr int KITTY_KEYPAD_ENTER = 57414;
constexpr bool is_kitty_modifier(int code) {
    return (code >= 57441 && code <= 57454)      // Shift, Ctrl, Alt, Super, Hyper, Meta, ISO shifts
           || (code >= 57358 && code <= 57360);  // Caps, Scroll and Num Lock
}

// Kitty keys written as CSI number ~ or CSI 1 letter get codes outside
// Unicode so that they never meet a character key.
constexpr int TILDE_KEY_BASE = 0x110000;
constexpr int LETTER_KEY_BASE = 0x120000;

constexpr int MOD_CTRL = 4;
constexpr int MOD_LOCKS = 64 | 128;  // Caps Lock, Num Lock: not chords

KeyEvent key(KeyEvent::Kind kind, int code, int vk, bool ctrl = false) { return KeyEvent{kind, code, vk, false, ctrl}; }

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
    if (b >= 0x01 && b <= 0x1A && b != '\t' && b != '\r') return key(KeyEvent::tap, b, 'A' + b - 1, true);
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
    if (code == KITTY_LEFT_CTRL || code == KITTY_RIGHT_CTRL)
        event.vk = VK_CTRL;
    else if (code == KITTY_KEYPAD_ENTER)
        event.vk = VK_RETURN;
    else if (code < 128)
        event.vk = vk_of_char(code);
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
        if (final == 'y' && params.starts_with("?2026;") && params.ends_with("$"))
            return KeyEvent{KeyEvent::synchronized_output_reply, field(params.substr(6, params.size() - 7), 0, 0, 0)};
    }
    if (!params.empty() && params[0] >= '<' && params[0] <= '?') return std::nullopt;
    // Intermediate bytes and the other finals are reports (a cursor
    // position, a window size, a mode's state), never a key.
    if (params.find_first_of(" !\"#$%&'()*+,-./") != std::string_view::npos) return std::nullopt;
    if (std::string_view("u~ABCDEFHPQSZ").find(final) == std::string_view::npos) return std::nullopt;
    return csi_key(params, final, mode);
}

// A terminal's name and version (DCS > | text ST), as the kind it names;
// nothing for the other strings.
std::optional<KeyEvent> version_event(std::string_view string) {
    constexpr std::string_view OPENING = "\x1bP>|";
    if (!string.starts_with(OPENING)) return std::nullopt;
    std::string_view text = string.substr(OPENING.size());
    if (text.ends_with("\x1b\\"))
        text.remove_suffix(2);
    else if (text.ends_with(BEL))
        text.remove_suffix(1);
    return KeyEvent{KeyEvent::version_reply, static_cast<int>(terminal_kind_of(text))};
}

bool is_csi_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_csi_inner(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM), ESC X (SOS).
bool opens_terminal_string(char b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

// How a sequence's body (what follows its introducer) ends in the input.
struct Body {
    std::size_t length;
    enum End { ended, broken, open } end;  // broken: by a byte not taken; open: not yet
};

// Parameter and intermediate bytes, then a final byte.
Body control_sequence_body(std::string_view in, std::size_t limit) {
    std::size_t n = 0;
    while (n < in.size() && n < limit && is_csi_inner(static_cast<unsigned char>(in[n]))) ++n;
    if (n < in.size() && !is_csi_inner(static_cast<unsigned char>(in[n])))
        return is_csi_final(static_cast<unsigned char>(in[n])) ? Body{n + 1, Body::ended} : Body{n, Body::broken};
    return {n, Body::open};
}

// Anything up to BEL or ST (ESC \); another ESC cuts the string short and
// starts a sequence of its own. An ESC last in the input may be the start
// of ST: it is not taken yet.
Body terminal_string_body(std::string_view in, std::size_t limit) {
    std::size_t n = 0;
    for (; n < in.size() && n < limit; ++n) {
        if (in[n] == BEL) return {n + 1, Body::ended};
        if (in[n] == ESC) {
            if (n + 1 == in.size()) return {n, Body::open};
            return in[n + 1] == '\\' ? Body{n + 2, Body::ended} : Body{n, Body::broken};
        }
    }
    return {n, Body::open};
}

}  // namespace

EscapeSequence scan_escape(std::string_view in, bool stale) {
    using E = EscapeSequence;
    if (in.size() < 2) return {E::cut_off, in.size()};
    if (in[1] == ESC) return {E::lone_escape, 1};
    if (in[1] == 'O') return in.size() == 2 ? E{E::cut_off, 2} : E{E::ss3, 3};
    const bool csi = in[1] == '[';
    if (!csi && !opens_terminal_string(in[1])) return {E::alt, 1};
    // Alt with one of the introducing keys, when nothing followed it.
    if (!csi && in.size() == 2 && stale) return {E::alt, 1};
    constexpr std::size_t INTRODUCER = 2;
    Body body = csi ? control_sequence_body(in.substr(INTRODUCER), MAX_SEQUENCE - INTRODUCER)
                    : terminal_string_body(in.substr(INTRODUCER), MAX_SEQUENCE - INTRODUCER);
    const std::size_t length = INTRODUCER + body.length;
    // Nothing but another sequence after it: Alt with that key, too.
    if (!csi && body.length == 0 && body.end == Body::broken) return {E::alt, 1};
    if (body.end == Body::open) {
        if (length == MAX_SEQUENCE)
            return {E::overlong, length, csi ? Dropping::control_sequence : Dropping::terminal_string};
        if (!csi && stale) return {E::terminal_string, in.size()};  // the rest never came
        return {E::cut_off, in.size()};
    }
    if (!csi) return {E::terminal_string, length};
    return {body.end == Body::ended ? E::csi : E::broken_csi, length};
}

DroppedRest rest_of_dropped(Dropping dropping, std::string_view in, bool stale) {
    constexpr std::size_t NO_LIMIT = std::string_view::npos;
    Body body = dropping == Dropping::control_sequence ? control_sequence_body(in, NO_LIMIT)
                                                       : terminal_string_body(in, NO_LIMIT);
    if (body.end == Body::open && stale) return {in.size(), true};  // an ESC it ends with included
    return {body.length, body.end != Body::open};
}

DecodedKeys decode_keys(std::string_view in, KeyMode mode, int quiet_ms, Dropping dropping) {
    DecodedKeys decoded;
    const bool stale = quiet_ms >= ESCAPE_WAIT_MS;
    const KeyEvent unknown_key = key(KeyEvent::tap, 0, 0);
    std::size_t i = 0;
    bool waiting = false;
    while (i < in.size() && !waiting) {
        if (dropping != Dropping::nothing) {
            DroppedRest rest = rest_of_dropped(dropping, in.substr(i), stale);
            i += rest.length;
            if (rest.ended)
                dropping = Dropping::nothing;
            else
                waiting = true;
            continue;
        }
        if (in[i] != ESC) {
            decoded.events.push_back(byte_key(static_cast<unsigned char>(in[i])));
            ++i;
            continue;
        }
        EscapeSequence seq = scan_escape(in.substr(i), stale);
        switch (seq.kind) {
            case EscapeSequence::cut_off:
                if (!stale) {
                    waiting = true;
                    continue;
                }
                decoded.events.push_back(seq.length == 1 ? byte_key(ESC) : unknown_key);
                break;
            case EscapeSequence::lone_escape: decoded.events.push_back(byte_key(ESC)); break;
            case EscapeSequence::alt: break;  // the key itself comes next
            case EscapeSequence::ss3:         // F1-F4 and the keypad on plain terminals
            case EscapeSequence::broken_csi:  // the byte that broke it comes next
                decoded.events.push_back(unknown_key);
                break;
            case EscapeSequence::csi: {
                std::string_view body = in.substr(i + 2, seq.length - 3);
                if (auto event = csi_event(body, in[i + seq.length - 1], mode)) decoded.events.push_back(*event);
                break;
            }
            case EscapeSequence::terminal_string:
                if (auto event = version_event(in.substr(i, seq.length))) decoded.events.push_back(*event);
                break;
            case EscapeSequence::overlong: dropping = seq.dropping; break;
        }
        i += seq.length;
    }
    decoded.consumed = i;
    decoded.dropping = stale ? Dropping::nothing : dropping;
    return decoded;
}

std::vector<KeyEvent> cut_answers(std::string& input) {
    std::vector<KeyEvent> answers;
    for (std::size_t i = 0; i < input.size();) {
        if (input[i] != ESC) {
            ++i;
            continue;
        }
        const EscapeSequence seq = scan_escape(std::string_view(input).substr(i), false);
        if (seq.kind == EscapeSequence::csi || seq.kind == EscapeSequence::terminal_string) {
            const DecodedKeys one = decode_keys(std::string_view(input).substr(i, seq.length), KeyMode::fallback, 0);
            if (one.events.size() == 1 && is_answer(one.events[0])) {
                answers.push_back(one.events[0]);
                input.erase(i, seq.length);
                continue;
            }
        }
        i += seq.length;
    }
    return answers;
}

}  // namespace qbx::platform
