// Turns the bytes a terminal sends into key events, for the kitty keyboard
// protocol (presses, repeats and releases) and for plain terminals (a byte
// per key, nothing on release). Pure: the caller keeps the unread tail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::platform {

// exact: the terminal reports every press and release (kitty protocol);
// fallback: it sends bytes for presses only.
enum class KeyMode { exact, fallback };

// Virtual-key codes besides '0'..'9', 'A'..'Z' and VK_CTRL (terminal.h), as
// Windows numbers them.
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;

struct KeyEvent {
    enum Kind {
        press,
        repeat,
        release,
        tap,  // a key seen now whose release will never be reported
        focus_in,
        focus_out,
        flags_reply,                // answer to CSI ? u: the kitty protocol is there; code = its flags
        attributes_reply,           // answer to CSI c: every terminal sends one
        synchronized_output_reply,  // answer to CSI ? 2026 $ p; code = the mode's state (0: unknown)
        version_reply,              // answer to CSI > 0 q (XTVERSION); code = the TerminalKind it names
    };
    Kind kind;
    // Identifies the physical key, so that a release finds its press (the
    // kitty key number, or the virtual key for a tap).
    int code = 0;
    // The virtual key the game can poll; 0 for any other key.
    int vk = 0;
    bool modifier = false;  // Shift, Ctrl, Alt, the lock keys ...
    bool ctrl = false;      // Ctrl was down with this key

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A press or auto-repeat of a key that is not a modifier: what ends a wait
// for a key.
inline bool is_keystroke(const KeyEvent& e) {
    return (e.kind == KeyEvent::press || e.kind == KeyEvent::repeat || e.kind == KeyEvent::tap) && !e.modifier;
}

// The terminal answering one of the questions the game asks at start-up.
inline bool is_answer(const KeyEvent& e) {
    return e.kind == KeyEvent::flags_reply || e.kind == KeyEvent::synchronized_output_reply ||
           e.kind == KeyEvent::version_reply || e.kind == KeyEvent::attributes_reply;
}

// An escape sequence cut off at the end of the input waits this long for
// the rest before it counts as it stands (a lone ESC is the Esc key).
inline constexpr int ESCAPE_WAIT_MS = 25;

// No key or answer a terminal sends is longer. A longer sequence is
// dropped as it comes, so that a partial one never holds more than this.
inline constexpr std::size_t MAX_SEQUENCE = 1024;

// A sequence that grew too long, being dropped: the bytes that come next
// are its rest, up to its end.
enum class Dropping { nothing, control_sequence, terminal_string };

struct DecodedKeys {
    std::vector<KeyEvent> events;
    std::size_t consumed = 0;               // bytes used; the rest waits for more input
    Dropping dropping = Dropping::nothing;  // to pass with the next bytes
};

// quiet_ms: how long ago the last of these bytes arrived. `dropping`: what
// the previous call left being dropped.
DecodedKeys decode_keys(std::string_view input, KeyMode mode, int quiet_ms, Dropping dropping = Dropping::nothing);

// The escape sequence at the start of `input` (whose first byte is ESC), cut
// out the same way by the key decoder and by the line reader. `stale`: no
// more bytes came for ESCAPE_WAIT_MS, so a cut-off sequence counts as it is.
struct EscapeSequence {
    enum Kind {
        cut_off,      // the end of the input came first: all of it so far
        lone_escape,  // a lone ESC: the Esc key
        alt,          // ESC before a plain byte: Alt with that key
        ss3,          // ESC O and one byte
        csi,          // ESC [ parameters final
        broken_csi,   // ESC [ parameters, then a byte that cannot end it (not taken)
        // OSC, DCS, APC, PM or SOS up to its ST or BEL (or to an ESC that
        // cuts it short, not taken, or to the end of stale input): a
        // terminal's answer or report, never a key or text.
        terminal_string,
        overlong,  // MAX_SEQUENCE bytes and no end: drop them, then the rest (`dropping`)
    } kind;
    std::size_t length;  // bytes it takes
    Dropping dropping = Dropping::nothing;
};
EscapeSequence scan_escape(std::string_view input, bool stale);

// How much of `input` is the rest of the sequence being dropped; `ended`
// when the drop is over: its end is among it, or (`stale`) the rest
// stopped coming. An ESC at the very end may be the start of a string
// terminator: it is left for the next bytes.
struct DroppedRest {
    std::size_t length;
    bool ended;
};
DroppedRest rest_of_dropped(Dropping dropping, std::string_view input, bool stale);

// The terminal's answers to its questions (the flags, attributes,
// synchronized-output and version replies), cut out of `input` as they
// come in. Every other byte stays where it was, so that what was typed
// meanwhile is read later as the keys or the typed line it is; a sequence
// cut off at the end stays for its rest.
std::vector<KeyEvent> cut_answers(std::string& input);

}  // namespace qbx::platform
