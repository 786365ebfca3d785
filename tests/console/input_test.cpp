/*
 * Checks that reading numbers and words from scripted lines behaves like a C++ input stream: what
 * a failed read stores, when the failure is cleared, and what is left for the next read.
 */
#include "console/input.h"

#include <climits>

#include "support/test_support.h"

namespace qbx::test {
namespace {

class InputTest : public GameTest {};

TEST_F(InputTest, NumbersFailLikeAStream) {
    struct Case {
        const char* typed;
        bool ok;
        // Out of range stores the nearest limit, no digits at all stores 0.
        int value;
        const char* next_word;  // after dropping the line when the read failed
    } cases[] = {
        {"line 42 rest\nline after\n", true, 42, "rest"},
        {"line   -7\nline after\n", true, -7, "after"},
        {"line\nline 5\n", true, 5, "after"},  // blank lines are skipped
        {"line abc\nline after\n", false, 0, "after"},
        {"line 99999999999\nline after\n", false, INT_MAX, "after"},
        {"line -99999999999\nline after\n", false, INT_MIN, "after"},
        {"line 12abc\nline after\n", true, 12, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The extra line gives the blank-line row a word to find after its 5.
        script(std::string(c.typed) + "line after\n");
        // No row expects -1, so a read that stored nothing would show.
        int value = -1;
        EXPECT_EQ(console().input.read_int(value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(console().input.failed(), !c.ok);
        // After a success the rest of the line stays: "12abc" gives 12, then "abc".
        if (!c.ok) console().input.drop_line();
        std::string word;
        ASSERT_TRUE(console().input.read_word(word));
        EXPECT_EQ(word, c.next_word);
    }
}

TEST_F(InputTest, EndOfInputFailsEveryRead) {
    script("eof\n");
    std::string word = "x";
    EXPECT_FALSE(console().input.read_word(word));
    EXPECT_EQ(word, "");
    // Dropping the line clears the failure, so the next read has to fail anew.
    console().input.drop_line();
    EXPECT_FALSE(console().input.failed());
    int value = 3;
    EXPECT_FALSE(console().input.read_int(value));
    EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace qbx::test
