// Failure messages show game texts as the player reads them.
#include "support/test_support.h"

namespace qbx::test {
namespace {

// In C++20 a u8 literal is made of char8_t, which std::string does not take; the cast reads the
// same UTF-8 bytes as plain char.
std::string utf8_literal(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(GameTextTest, PrintsAsUtf8Text) {
    struct Case {
        const char* name;
        // In the last case the first 0xC4 is followed by a space, which is no trail byte, so it is
        // escaped alone and the space printed; the final 0xC4 has no byte after it.
        std::string gbk;
        std::string shown;
    } cases[] = {
        {"one line", "新·奇葩 Q0000", utf8_literal(u8"\"新·奇葩 Q0000\"")},
        {"several lines start on a line of their own", "离线登录\n初始存档码",
         utf8_literal(u8"\n\"离线登录\n初始存档码\"")},
        {"control characters as escapes", "\x1b[2J新\t", utf8_literal(u8"\"\\x1B[2J新\\x09\"")},
        {"bytes that are no glyph as escapes", "\xC4 新\xC4", utf8_literal(u8"\"\\xC4 新\\xC4\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(::testing::PrintToString(GameText{c.gbk}), c.shown);
    }
}

// Calls the checks directly instead of through the EXPECT_GBK macros, so that a failed result is a
// value whose message can be compared and does not fail the test.
TEST(GameTextTest, FailuresShowTextsAndExpressionsAsUtf8) {
    struct Case {
        const char* name;
        ::testing::AssertionResult result;
        std::string message;
    } cases[] = {
        {"unequal", texts_equal("screen()", "\"登录\"", "离线登录", "登录"),
         utf8_literal(u8"Expected equal game texts:\n  screen()\n    Which is: \"离线登录\"\n  \"登录\"\n"
                      u8"    Which is: \"登录\"")},
        {"a part missing", text_contains("seen[0]", "\"提示\"", "离线登录", "提示"),
         utf8_literal(u8"Expected the game text to contain the part:\n  seen[0]\n    Which is: \"离线登录\"\n"
                      u8"  \"提示\"\n    Which is: \"提示\"")},
        {"a part there", text_lacks("seen[1]", "\"登录\"", "离线登录", "登录"),
         utf8_literal(u8"Expected the game text not to contain the part:\n  seen[1]\n    Which is: \"离线登录\"\n"
                      u8"  \"登录\"\n    Which is: \"登录\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result);
        EXPECT_EQ(c.result.message(), c.message);
    }
    // The checks also have to succeed when their condition holds; the cases above would not notice
    // one that fails every time.
    EXPECT_TRUE(texts_equal("a", "b", "登录", "登录"));
    EXPECT_TRUE(text_contains("a", "b", "离线登录", "登录"));
    EXPECT_TRUE(text_lacks("a", "b", "离线登录", "提示"));
}

}  // namespace
}  // namespace qbx::test
