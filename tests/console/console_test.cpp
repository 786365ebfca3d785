/*
 * Plays short scripted sessions on the fixture's console and checks chord detection, the
 * conversion of seconds to milliseconds, and the logo. Each case calls script() first, then reads
 * back the held keys, the clock or the coloured screen.
 */
#include "console/console.h"

#include <string>

#include "support/test_support.h"

namespace qbx::test {
namespace {

class ConsoleTest : public GameTest {};

TEST_F(ConsoleTest, ChordsWantCtrlAndTheLetterTogether) {
    // The chords the game asks about: the settings, leaving, the four shots.
    for (char letter : std::string("EZWASD")) {
        SCOPED_TRACE(letter);
        // Scripts name keys in lower case, while ctrl_chord() is asked with the capital.
        const std::string key(1, static_cast<char>(letter - 'A' + 'a'));
        struct Case {
            std::string keys;
            bool held;
        } cases[] = {
            {"ctrl", false},
            {key, false},
            {"ctrl " + key, true},
            {std::string("ctrl x"), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            script("key " + c.keys + "\n");
            wait_for_key(console());
            EXPECT_EQ(ctrl_chord(console(), letter), c.held);
        }
    }
}

TEST_F(ConsoleTest, WaitSleepsWholeMilliseconds) {
    struct Case {
        double seconds;
        // Fractions of a millisecond are cut off, not rounded: 0.0309 s is 30.9 ms and sleeps 30.
        long long ms;
    } cases[] = {{0.03, 30}, {1, 1000}, {2, 2000}, {3, 3000}, {0.0309, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto& t = script("");
        sleep_seconds(console(), c.seconds);
        EXPECT_EQ(t.now_ms(), c.ms);
    }
}

TEST_F(ConsoleTest, LogoIsSevenGlyphsThenAWhiteLine) {
    script("");
    draw_logo(console());
    put(console(), "next");
    // "next" shows that the logo ends its own line and leaves the colour white, which has no mark.
    EXPECT_GBK_EQ(colors(), "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\nnext\n");
}

}  // namespace
}  // namespace qbx::test
