/*
 * Feeds short session texts to parse_session and checks either the event that comes back or the
 * message of the SessionSyntaxError it throws. Each table row goes through parse_one, which turns
 * both outcomes into one Parsed value, so that accepted and refused lines share a single loop. A
 * second test checks printable by itself, the function whose escapes show up in several of the
 * expected messages.
 */
#include "platform/replay/session_script.h"

#include <gtest/gtest.h>

namespace qbx::platform {
namespace {

// What the parser makes of one line; "" in `error` when it reads it.
struct Parsed {
    std::string error;
    SessionEvent event{};
};

// Succeeds only when the text yields exactly one event: none or several both give "no event".
// Other exception types pass through and fail the test.
Parsed parse_one(const std::string& text) {
    Parsed parsed;
    try {
        auto events = parse_session(text);
        if (events.size() == 1)
            parsed.event = events.front();
        else
            parsed.error = "no event";
    } catch (const SessionSyntaxError& error) {
        parsed.error = error.what();
    }
    return parsed;
}

TEST(SessionScript, ReadsExactlyWhatItCanAndSaysWhatNot) {
    // The clock rows sit on both sides of the limit: 253402300799 is read, 253402300800 refused.
    // The key literal is split before its "a" because \x9ba would be taken as one hex escape.
    const struct {
        std::string text;
        std::string error;  // a part of the message; "" when the line is read
        std::string line_text;
        long long seconds;
    } cases[] = {
        {"line\tQ0000\n", "", "Q0000", 0},
        {"line  two spaces\n", "", " two spaces", 0},
        {"clock\t12\n", "", "", 12},
        {"clock 253402300799\n", "", "", 253402300799},
        {"clock 12abc\n", "line 1: clock needs whole seconds", "", 0},
        {"clock 0x7f\n", "got '0x7f'", "", 0},
        {"clock -5\n", "clock needs whole seconds", "", 0},
        {"clock 253402300800\n", "clock needs whole seconds", "", 0},
        {"clock 9223372036854775807\n", "clock needs whole seconds", "", 0},
        {"clock 99999999999999999999999\n", "clock needs whole seconds", "", 0},
        {"# a comment\n\nidle 5x\n", "line 3: expected a time in ms, got '5x'", "", 0},
        {"jump\x1b[31m\n", "unknown event 'jump\\x1b[31m'", "", 0},
        {"key \xff\n", "unknown key '\\xff'", "", 0},
        {"key \xc2\x9b"
         "a\n",
         "unknown key '\\xc2\\x9ba'", "", 0},
        {"line " + std::string(MAX_SESSION_LINE, 'a') + "\n", "line 1: longer than", "", 0},
        {std::string(MAX_SESSION_LINE + 1, '\0'), "line 1: longer than", "", 0},
        // What a recording says of itself and of each wait.
        {"# by hand\nqbx-session 2 qbx 1.1.1\n", "", "qbx 1.1.1", 0},
        {"qbx-session 1\n", "", "", 0},
        {"qbx-session 3 qbx 9.0\n", "line 1: this session is of format 3, which this qbx", "", 0},
        {"qbx-session two\n", "needs a format number, got 'two'", "", 0},
        {"clock 5\nqbx-session 2\n", "line 2: the format line comes before every other line", "", 0},
        {"{\"version\": 2, \"width\": 80}\n", "line 1: not a qbx session: unknown event '{\"version\":'", "", 0},
        {"wait 1500 0123abcd\n", "", "", 0},
        {"wait 1500 0123ABCD\n", "line 1: wait needs a time in ms and a check value", "", 0},
        {"wait 1500\n", "wait needs a time in ms and a check value", "", 0},
        {"wait -3 0123abcd\n", "expected a time in ms, got '-3'", "", 0},
    };
    for (const auto& c : cases) {
        // Cut to 40 bytes because two rows are longer than MAX_SESSION_LINE, and escaped because
        // some hold control or NUL bytes.
        SCOPED_TRACE(printable(c.text.substr(0, 40)));
        Parsed parsed = parse_one(c.text);
        if (c.error.empty()) {
            EXPECT_EQ(parsed.error, "");
            // Events without text or seconds, such as wait, are expected to leave these at "" and
            // 0.
            EXPECT_EQ(parsed.event.text, c.line_text);
            EXPECT_EQ(parsed.event.seconds, c.seconds);
        } else {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
}

TEST(SessionScript, PrintableKeepsTextAndEscapesTheRest) {
    EXPECT_EQ(printable(reinterpret_cast<const char*>(u8"key 甲 ok")), reinterpret_cast<const char*>(u8"key 甲 ok"));
    // \xe7\x94 begins a three-byte UTF-8 character that never ends, so each byte is escaped
    // separately.
    EXPECT_EQ(printable("a\tb\x7f\xe7\x94"), "a\\x09b\\x7f\\xe7\\x94");
}

}  // namespace
}  // namespace qbx::platform
