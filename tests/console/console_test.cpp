#include "console/console.h"

#include "support/test_support.h"

namespace qbx::test {
namespace {

class ConsoleTest : public GameTest {};

TEST_F(ConsoleTest, ChordsWantCtrlAndTheLetterTogether) {
    struct Chord {
        const char* name;
        bool (*held)();
        const char* letter;
    } chords[] = {
        {"Ctrl_E", Ctrl_E, "e"}, {"exit", exit, "z"},   {"GUN_W", GUN_W, "w"},
        {"GUN_A", GUN_A, "a"},   {"GUN_S", GUN_S, "s"}, {"GUN_D", GUN_D, "d"},
    };
    for (const Chord& chord : chords) {
        SCOPED_TRACE(chord.name);
        struct Case {
            std::string keys;
            bool held;
        } cases[] = {
            {"ctrl", false},
            {chord.letter, false},
            {std::string("ctrl ") + chord.letter, true},
            {std::string("ctrl x"), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            script("key " + c.keys + "\n");
            pause();
            EXPECT_EQ(chord.held(), c.held);
        }
    }
}

TEST_F(ConsoleTest, WaitSleepsWholeMilliseconds) {
    struct Case {
        double seconds;
        long long ms;
    } cases[] = {{0.03, 30}, {1, 1000}, {2, 2000}, {3, 3000}, {0.0309, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto& t = script("");
        wait(c.seconds);
        EXPECT_EQ(t.now_ms(), c.ms);
    }
}

TEST_F(ConsoleTest, LogoIsSevenGlyphsThenAWhiteLine) {
    auto& t = script("");
    logo(t);
    put(t, "next");
    EXPECT_GBK_EQ(colors(), "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\nnext\n");
}

}  // namespace
}  // namespace qbx::test
