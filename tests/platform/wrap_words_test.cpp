/*
 * Checks where wrap_words breaks a text for a given width and which spaces and line ends it keeps.
 */
#include "platform/wrap_words.h"

#include <gtest/gtest.h>

namespace qbx::platform {
namespace {

TEST(WrapWords, BreaksAtSpacesWithinTheWidth) {
    // The indent counts towards the width: "  one two" is 2 + 3 + 1 + 3 = 9 characters and just
    // fits in 9. A space where a line breaks is dropped.
    struct Case {
        const char* name;
        const char* text;
        std::size_t width;
        const char* wrapped;
    } cases[] = {
        {"fits", "one two", 7, "one two"},
        {"one over", "one two", 6, "one\ntwo"},
        {"a word wider than the line stays whole", "a --summarise b", 5, "a\n--summarise\nb"},
        {"line breaks stay", "one two\nthree", 20, "one two\nthree"},
        {"an indent carries over", "  one two three", 9, "  one two\n  three"},
        {"runs of spaces fold", "one   two", 20, "one two"},
        {"empty lines stay", "a\n\nb\n", 20, "a\n\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrap_words(c.text, c.width), c.wrapped);
    }
}

}  // namespace
}  // namespace qbx::platform
