/*
 * Checks what narrate leaves behind on a scripted terminal: the text with its colour marks, the
 * time it took and the colour in force afterwards. A table covers markup, pauses and a held
 * Ctrl+Z, and a second test writes on after the story to see that it continues on a new line.
 */
#include "console/narration.h"

#include "console/console.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class NarrationTest : public GameTest {};

struct Case {
    const char* name;
    std::string text;
    std::string session;  // what the player holds while it is told
    std::string shown;    // colour marks included
    long long ms;
};

TEST_F(NarrationTest, TypesMarkupTimesAndSkips) {
    // Typing takes 30 ms a byte: "A B" is three bytes and 90 ms, two GBK glyphs are four bytes and
    // 120 ms.
    const Case cases[] = {
        {"space is a line break", "A B", "", "{13}A\n{13}B\n", 90},
        {"asterisks pause and show nothing", "**", "", "\n", 4060},
        {"empty text", "", "", "\n", 0},
        {"a glyph takes two steps", "你好", "", "{13}你好\n", 120},
        {"held Ctrl+Z shows only the first byte", "ABC", "key ctrl z\n", "{13}A\n", 30},
        {"a cut inside a glyph leaves its lead byte", "你", "key ctrl z\n", "{13}\xC4\n", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& t = script(c.session + "key x\n");
        if (!c.session.empty()) t.wait_key();  // the key press that starts the story
        narrate(console(), c.text);
        EXPECT_GBK_EQ(t.screen_colors(), c.shown);
        EXPECT_EQ(t.now_ms(), c.ms);
        EXPECT_EQ(t.attribute(), WHITE);
    }
}

TEST_F(NarrationTest, EndsOnANewLineWithTheColourReset) {
    auto& t = script("");
    narrate(console(), "AB");
    t.write("C");
    EXPECT_GBK_EQ(t.screen_colors(), "{13}AB\nC\n");
}

}  // namespace
}  // namespace qbx::test
