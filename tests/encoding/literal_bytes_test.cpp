// Every compiler stores the game's literals as the same GBK bytes, whether
// it converts them itself or compiles copies with escaped literals.
#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(LiteralBytesTest, TextsAreGbk) {
    struct Row {
        const char* what;
        std::string_view text;
        std::string_view gbk;
    };
    // clang-format off
    const Row rows[] = {
        {"a glyph", "我", "\xCE\xD2"},
        {"a trail byte that is a backslash", "乗", "\x81\x5C"},
        {"digits after a glyph", "我12", "\xCE\xD2" "12"},
        {"a glyph after an escape", "\x41我", "A\xCE\xD2"},
        {"full-width punctuation", "“！”", "\xA1\xB0\xA3\xA1\xA1\xB1"},
        {"a universal character name", "\u6211", "\xCE\xD2"},
        {"a raw literal over two lines", R"(表
\)", "\xB1\xED\n\\"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.text, row.gbk);
    }
}

TEST(LiteralBytesTest, Utf8LiteralsStayUtf8) {
    constexpr std::u8string_view text = u8"我";
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), "\xE6\x88\x91");
}

}  // namespace
