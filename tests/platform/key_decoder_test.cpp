/*
 * Feeds raw terminal bytes to decode_keys and cut_answers and compares the events, and the bytes
 * taken or left, with tables of expected results. Short builders make the expected events, and the
 * codes of taps are zeroed in what the decoder returned before the two are compared. Whoever calls
 * decode_keys carries the state between calls: erase the consumed bytes, append new ones to the
 * rest and pass the returned dropping back in, as the endless-sequence test does. The last test
 * hands decoded events to is_keystroke to settle which of them end a pause.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "platform/terminal_kind.h"

namespace qbx::platform {

// googletest finds this by argument-dependent lookup when a comparison fails, which does not look
// into the unnamed namespace below, so it has to stay outside that.
void PrintTo(const KeyEvent& e, std::ostream* os) {
    // Indexed by e.kind, so the names must follow the order of the enumerators; a kind added
    // without a name here would read past the end of the array.
    static const char* const kinds[] = {"press",        "repeat",           "release",
                                        "tap",          "focus_in",         "focus_out",
                                        "flags_reply",  "attributes_reply", "synchronized_output_reply",
                                        "version_reply"};
    *os << kinds[e.kind] << "{code " << e.code << ", vk " << e.vk << (e.modifier ? ", modifier" : "")
        << (e.ctrl ? ", ctrl" : "") << "}";
}

namespace {

using K = KeyEvent;
constexpr int QUIET = ESCAPE_WAIT_MS;  // long enough after the last byte

// A tap never meets a release, so which code it has does not matter.
K tap(int vk, bool ctrl = false) { return K{K::tap, 0, vk, false, ctrl}; }
// A key that was pressed but is none the game polls: vk 0, with Ctrl still reported, as for
// Ctrl+arrow.
K other_key(bool ctrl = false) { return tap(0, ctrl); }
// The last two parameters come in the other order than the fields of K, where modifier precedes
// ctrl. Left Ctrl pressed is kitty(K::press, 57442, VK_CTRL, false, true): no Ctrl held, but
// itself a modifier.
K kitty(K::Kind kind, int code, int vk, bool ctrl = false, bool modifier = false) {
    return K{kind, code, vk, modifier, ctrl};
}
// For events whose kind says everything. The other fields keep their initial values, so comparing
// with it also checks that the decoder left them alone: the 62 and 22 of an attributes answer must
// not turn up as a code.
K only(K::Kind kind) { return K{kind}; }

// One call of decode_keys: the input, the mode and the milliseconds since the last byte, then what
// must come out. A consumed smaller than the input means that the rest waits for more bytes.
struct Case {
    const char* what;
    std::string bytes;
    KeyMode mode;
    int quiet_ms;
    std::vector<K> events;
    std::size_t consumed;  // npos: all of it
};

// Works on its own copy and clears the code of taps only; presses, repeats and releases keep
// theirs, because there the code is what pairs a release with its press.
std::vector<K> without_tap_codes(std::vector<K> events) {
    for (K& e : events)
        if (e.kind == K::tap) e.code = 0;
    return events;
}

constexpr auto ALL = std::string::npos;
constexpr auto F = KeyMode::fallback;
constexpr auto X = KeyMode::exact;

// The modifier field of a kitty report is one more than its bits: 5 is 1 + 4, Ctrl; 193 is 1 + 64
// + 128, Caps and Num Lock, so no Ctrl; 69 is 1 + 4 + 64, Ctrl with Caps Lock. After a colon comes
// the event, 2 for repeat and 3 for release. Input cut off mid-sequence is tried both with no
// quiet time, where it must stay unread, and with QUIET, where it is given up.
TEST(KeyDecoder, TurnsBytesIntoKeyEvents) {
    // clang-format off
    const Case cases[] = {
        // Plain terminals: one tap per key byte.
        {"letters either case", "aZ", F, 0, {tap('A'), tap('Z')}, ALL},
        {"main-row digit", "7", F, 0, {tap('7')}, ALL},
        {"Ctrl+Z is Ctrl and Z", "\x1a", F, 0, {tap('Z', true)}, ALL},
        {"Ctrl+C", "\x03", F, 0, {tap('C', true)}, ALL},
        {"Ctrl+A", "\x01", F, 0, {tap('A', true)}, ALL},
        {"Enter, Tab, Space are keys of their own", "\r\t ", F, 0,
         {tap(VK_RETURN), tap(VK_TAB), tap(VK_SPACE)}, ALL},
        {"punctuation is no polled key", "!", F, 0, {other_key()}, ALL},
        {"typed UTF-8 is no polled key", "\xc3\xa9", F, 0,
         {other_key(), other_key()}, ALL},
        {"ESC alone waits for more", "\x1b", F, 0, {}, 0},
        {"ESC alone, nothing followed: Esc", "\x1b", F, QUIET, {tap(VK_ESCAPE)}, ALL},
        {"arrow is one key, not Esc [ A", "\x1b[A", F, 0, {other_key()}, ALL},
        {"Ctrl+arrow holds Ctrl", "\x1b[1;5D", F, 0, {other_key(true)}, ALL},
        {"F1 by SS3", "\x1bOP", F, 0, {other_key()}, ALL},
        {"cut-off CSI waits", "a\x1b[1;", F, 0, {tap('A')}, 1},
        {"cut-off CSI given up", "\x1b[1;", F, QUIET, {other_key()}, ALL},
        {"Alt+letter is the letter", "\x1bq", F, 0, {tap('Q')}, ALL},
        {"Esc then an arrow", "\x1b\x1b[B", F, 0, {tap(VK_ESCAPE), other_key()}, ALL},
        {"broken CSI keeps the byte that broke it", "\x1b[1\x01", F, 0,
         {other_key(), tap('A', true)}, ALL},
        {"a CSI u key on a plain terminal is a tap", "\x1b[122;5u", F, 0, {tap('Z', true)}, ALL},

        // Kitty protocol, flags 1|2|8.
        {"press", "\x1b[97u", X, 0, {kitty(K::press, 97, 'A')}, ALL},
        {"repeat", "\x1b[97;1:2u", X, 0, {kitty(K::repeat, 97, 'A')}, ALL},
        {"release", "\x1b[97;1:3u", X, 0, {kitty(K::release, 97, 'A')}, ALL},
        {"Shift+1 is the 1 key", "\x1b[49;2u", X, 0, {kitty(K::press, 49, '1')}, ALL},
        {"Ctrl+Z", "\x1b[122;5u", X, 0, {kitty(K::press, 122, 'Z', true)}, ALL},
        {"Caps and Num Lock are no chord", "\x1b[97;193u", X, 0, {kitty(K::press, 97, 'A')}, ALL},
        {"Ctrl with Caps Lock on", "\x1b[99;69u", X, 0, {kitty(K::press, 99, 'C', true)}, ALL},
        {"left Ctrl", "\x1b[57442u", X, 0, {kitty(K::press, 57442, VK_CTRL, false, true)}, ALL},
        {"right Ctrl released", "\x1b[57448;5:3u", X, 0,
         {kitty(K::release, 57448, VK_CTRL, true, true)}, ALL},
        {"Shift is a modifier", "\x1b[57441;2u", X, 0, {kitty(K::press, 57441, 0, false, true)}, ALL},
        {"Caps Lock is a modifier", "\x1b[57358u", X, 0, {kitty(K::press, 57358, 0, false, true)}, ALL},
        {"keypad 0 is not the 0 key", "\x1b[57399u", X, 0, {kitty(K::press, 57399, 0)}, ALL},
        {"Enter, Esc, Space, keypad Enter", "\x1b[13u\x1b[27u\x1b[32u\x1b[57414u", X, 0,
         {kitty(K::press, 13, VK_RETURN), kitty(K::press, 27, VK_ESCAPE), kitty(K::press, 32, VK_SPACE),
          kitty(K::press, 57414, VK_RETURN)},
         ALL},
        {"modifier field 0 is no modifier", "\x1b[99;0u\x1b[101;0:1u", X, 0,
         {kitty(K::press, 99, 'C'), kitty(K::press, 101, 'E')}, ALL},
        {"modifier field 0 on a plain terminal", "\x1b[99;0u", F, 0, {tap('C')}, ALL},
        {"a key byte from before the push is a tap", "q", X, 0, {tap('Q')}, ALL},
        {"cut-off report waits", "\x1b[97u\x1b[97;1:", X, 0, {kitty(K::press, 97, 'A')}, 5},

        // Not keys.
        {"focus", "\x1b[I\x1b[O", X, 0, {only(K::focus_in), only(K::focus_out)}, ALL},
        {"probe answers", "\x1b[?0u\x1b[?11u\x1b[?62;22c", F, 0,
         {only(K::flags_reply), K{K::flags_reply, 11}, only(K::attributes_reply)}, ALL},
        {"synchronized output's state", "\x1b[?2026;2$y\x1b[?2026;0$y", F, 0,
         {K{K::synchronized_output_reply, 2}, only(K::synchronized_output_reply)}, ALL},
        {"other answers are dropped", "\x1b[>1;4000;0c\x1b[?1;2$y", F, 0, {}, ALL},
        {"reports without a prefix are dropped", "\x1b[12;40R\x1b[0n\x1b[8;24;80t\x1b[2;1$y", X, 0, {}, ALL},
        {"keys typed during the probe are kept", "x\x1b[?62c", F, 0, {tap('X'), only(K::attributes_reply)}, ALL},

        // Terminal strings, whatever they hold, up to ST or BEL.
        {"an OSC colour answer", "\x1b]11;rgb:0000/0000/0000\x1b\\", F, 0, {}, ALL},
        {"an OSC ended by BEL", "\x1b]0;PWNED\x07", F, 0, {}, ALL},
        {"a DCS answer", "\x1bP1$r0m\x1b\\", F, 0, {}, ALL},
        {"names and versions: the kind they name", "\x1bP>|XTerm(379)\x1b\\\x1bP>|tmux 3.3a\x07\x1bP>|kitty(0.26.5)\x1b\\", F,
         0,
         {K{K::version_reply, static_cast<int>(TerminalKind::xterm)}, K{K::version_reply, static_cast<int>(TerminalKind::tmux)},
          K{K::version_reply, static_cast<int>(TerminalKind::kitty)}},
         ALL},
        {"a name not known, or only like one", "\x1bP>|WezTerm 20230712\x1b\\\x1bP>|XTermical\x1b\\\x1bP>|\x1b\\", F, 0,
         {only(K::version_reply), only(K::version_reply), only(K::version_reply)}, ALL},
        {"APC, PM and SOS", "\x1b_Gi=1;OK\x1b\\\x1b^17\x1b\\\x1bX0\x07", F, 0, {}, ALL},
        {"keys around a string", "1\x1b]11;rgb:ffff/ffff/ffff\x07\x1b[50u", X, 0,
         {tap('1'), kitty(K::press, 50, '2')}, ALL},
        {"a string cut off waits", "\x1b]11;rgb:00", F, 0, {}, 0},
        {"a string cut off in its ST waits", "a\x1bP1$r\x1b", F, 0, {tap('A')}, 1},
        {"a string whose rest never came", "\x1b]11;rgb:00", F, QUIET, {}, ALL},
        {"an ESC cuts a string short", "\x1b]11;0\x1b[97u", X, 0, {kitty(K::press, 97, 'A')}, ALL},
        {"Alt with the key that opens a string", "\x1bP\x1b]", F, QUIET, {tap('P'), other_key()}, ALL},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dropping argument is left to its default, so no case inherits a half-dropped
        // sequence from the one before.
        DecodedKeys got = decode_keys(c.bytes, c.mode, c.quiet_ms);
        EXPECT_EQ(without_tap_codes(got.events), c.events);
        // Checked apart from the events, since a decoder that swallowed a cut-off sequence would
        // return the same events. For "a\x1b[1;" only the 1 byte of the letter may go; the 4 after
        // it must stay for the next call.
        EXPECT_EQ(got.consumed, c.consumed == ALL ? c.bytes.size() : c.consumed);
    }
}

// A sequence that never ends is dropped as it comes, in whatever pieces it
// arrives: what waits for more stays small, and none of it is a key.
TEST(KeyDecoder, AnEndlessSequenceIsDroppedAsItComes) {
    // Long enough to pass the limit several times over within one sequence. The digit is allowed
    // inside a control sequence and a string, yet is a key by itself, so any byte that leaked out
    // would show as an extra tap.
    const std::string digits(3 * MAX_SEQUENCE + 17, '1');
    const struct {
        const char* what;
        std::string bytes;
        int quiet_ms;  // at the end
        std::vector<K> events;
    } cases[] = {
        {"a control sequence", "\x1b[" + digits + "u2", 0, {tap('2')}},
        {"a terminal string", "\x1b]" + digits + "\x1b\\2", 0, {tap('2')}},
        {"its ST cut between pieces", "\x1bP" + digits + "\x1b", QUIET, {}},
        {"a string dropped up to an ESC", "\x1b_" + digits + "\x1b[50u", 0, {kitty(K::press, 50, '2')}},
        {"a rest that stops coming", "\x1b[" + digits, QUIET, {}},
    };
    for (const auto& c : cases) {
        // Byte by byte, in pieces that cut the sequence at arbitrary places, and all at once: the
        // events must be the same for each.
        for (std::size_t piece : {std::size_t{1}, std::size_t{100}, c.bytes.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            std::vector<K> events;
            std::string unread;
            // Tells the next call that it starts inside a sequence whose beginning has already
            // been consumed; without it the remaining digits would look like typing.
            Dropping dropping = Dropping::nothing;
            for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
                unread += c.bytes.substr(at, piece);
                // Only the final piece may be followed by silence. A quiet time on an earlier one
                // would tell the decoder to give the sequence up halfway. With 250 bytes in pieces
                // of 100, the piece at 200 is the last, as 200 + 100 reaches 250.
                const bool last = at + piece >= c.bytes.size();
                DecodedKeys got = decode_keys(unread, X, last ? c.quiet_ms : 0, dropping);
                events.insert(events.end(), got.events.begin(), got.events.end());
                // What was not consumed stays in front of the next piece, so an ESC at the end of
                // one piece can still join the backslash that opens the next.
                unread.erase(0, got.consumed);
                dropping = got.dropping;
                // Holds after each call, also when the whole input came in one piece, so the
                // buffer of unread bytes cannot grow with the length of the sequence.
                ASSERT_LT(unread.size(), MAX_SEQUENCE);
            }
            EXPECT_EQ(without_tap_codes(events), c.events);
            // Silence must end the dropping too, or keys typed later would be swallowed as part of
            // the old sequence.
            if (c.quiet_ms >= QUIET) {
                EXPECT_EQ(dropping, Dropping::nothing);
            }
        }
    }
    // Once the rest stopped coming, the next bytes are keys again.
    DecodedKeys quiet = decode_keys("", X, QUIET, Dropping::control_sequence);
    // No bytes are needed for this: an empty input with enough quiet time is a call of its own
    // that ends the dropping.
    EXPECT_EQ(quiet.dropping, Dropping::nothing);
    EXPECT_EQ(without_tap_codes(decode_keys("7", X, 0, quiet.dropping).events), std::vector<K>{tap('7')});
}

// Keys without a character come as CSI 1;mods:event A or CSI number ~; a
// release must find its press, and neither may pass for a letter key.
TEST(KeyDecoder, FunctionKeyReleaseMatchesItsPress) {
    // One key of each form: an arrow named by its final letter and a key named by its number
    // before the tilde. In 1;1:3 the second 1 means no modifiers and the 3 a release.
    for (auto [press, release] : {std::pair{"\x1b[A", "\x1b[1;1:3A"}, std::pair{"\x1b[3~", "\x1b[3;1:3~"}}) {
        SCOPED_TRACE(press);
        auto down = decode_keys(press, KeyMode::exact, 0).events;
        auto up = decode_keys(release, KeyMode::exact, 0).events;
        // Stops the test here on a wrong count, as the lines below index the first event.
        ASSERT_EQ(down.size(), 1u);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(down[0].kind, K::press);
        EXPECT_EQ(up[0].kind, K::release);
        EXPECT_EQ(down[0].code, up[0].code);
        // The arrow's sequence ends in the letter A, which must not be taken for the A key; vk 0
        // keeps it from answering for any polled key.
        EXPECT_EQ(down[0].vk, 0);
        // Nor may the codes collide: if the arrow shared 97 with the letter a, releasing one could
        // be matched to the press of the other.
        EXPECT_NE(down[0].code, decode_keys("\x1b[97u", KeyMode::exact, 0).events[0].code);
    }
}

// While the game waits for the terminal's answers, only they are taken:
// what was typed meanwhile stays, byte for byte, for the keys or the line.
TEST(KeyDecoder, AnswersAreCutOutOfTheTyping) {
    const K xterm{K::version_reply, static_cast<int>(TerminalKind::xterm)};
    // cut_answers gets neither a mode nor a quiet time, so an unfinished answer simply stays in
    // the bytes. In the typing case Q0, 00 and 0 with Enter close up to Q0000 and Enter once the
    // two answers between them are gone.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<K> answers;
        std::string left;
    } cases[] = {
        {"all the answers",
         "\x1b[?0u\x1b[?2026;2$y\x1bP>|XTerm(379)\x1b\\\x1b[?62;22c",
         {only(K::flags_reply), K{K::synchronized_output_reply, 2}, xterm, only(K::attributes_reply)},
         ""},
        {"typing around and between them",
         "Q0\x1b[?2026;0$y00\x1b[?62c0\r",
         {only(K::synchronized_output_reply), only(K::attributes_reply)},
         "Q0000\r"},
        {"GBK and UTF-8 text", "\xc4\xe3\x1b[?62c\xe4\xbd\xa0", {only(K::attributes_reply)}, "\xc4\xe3\xe4\xbd\xa0"},
        {"keys and reports that are no answer",
         "\x1b[A\x1b[97u\x1b[12;40R\x1b]11;rgb:0/0/0\x07\x1b\x1b[?62c",
         {only(K::attributes_reply)},
         "\x1b[A\x1b[97u\x1b[12;40R\x1b]11;rgb:0/0/0\x07\x1b"},
        {"an answer cut off waits for its rest", "a\x1b[?62;2", {}, "a\x1b[?62;2"},
        {"a name cut off waits too", "\x1bP>|XTer", {}, "\x1bP>|XTer"},
        {"an Esc typed last waits", "\x1b[?62c\x1b", {only(K::attributes_reply)}, "\x1b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because cut_answers removes the answers from the string it is given and the case
        // is const.
        std::string bytes = c.bytes;
        // Has to run before the next check, which looks at what this call left in bytes.
        EXPECT_EQ(cut_answers(bytes), c.answers);
        EXPECT_EQ(bytes, c.left);
    }
}

// A pause ends on a press or auto-repeat, not on a modifier alone, a release
// or anything that is no key.
TEST(KeyDecoder, OnlyKeystrokesEndAWait) {
    // The keypad 0 report has vk 0 and still ends the wait, while left Ctrl has a vk and does not:
    // being a polled key is not the test, being a modifier is.
    const struct {
        const char* bytes;
        KeyMode mode;
        bool ends_wait;
        // clang-format off
    } cases[] = {
        {"\x1b[97u", X, true},        {"\x1b[97;1:2u", X, true},  {"\x1b[A", X, true},
        {"\x1b[57399u", X, true},     {"a", F, true},              {"\x1b[A", F, true},
        {"\x1b[97;1:3u", X, false},   {"\x1b[57442;5u", X, false}, {"\x1b[57441;2u", X, false},
        {"\x1b[57358u", X, false},    {"\x1b[I", X, false},        {"\x1b[?62c", F, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto events = decode_keys(c.bytes, c.mode, 0).events;
        // Each input must give exactly one event, including those that end no wait; otherwise a
        // report that was silently dropped could not be told from one that was decoded and
        // refused.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(is_keystroke(events[0]), c.ends_wait);
    }
}

}  // namespace
}  // namespace qbx::platform
