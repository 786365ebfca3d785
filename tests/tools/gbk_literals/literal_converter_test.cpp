// The converter that lets compilers without a GBK execution charset build
// the game: sources in, sources with GBK-escaped literals out.
#include "gbk_literals/literal_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gbk_literals {
namespace {

// The sources under test are UTF-8 whatever this file is compiled with.
std::string utf8(std::u8string_view s) { return {s.begin(), s.end()}; }

// Each row goes through convert_literals as a small source of its own. 我 is CE D2 in GBK, so it
// comes out as \316\322 in octal. An octal escape ends after three digits at most, so a 1 after
// the glyph stays a separate character. The trail byte of 乗 is 5C, the backslash itself: it has to
// come out as \134, or it would escape the closing quote.
TEST(LiteralConverterTest, EscapesNarrowLiteralsOnly) {
    struct Row {
        const char* what;
        std::u8string_view source, converted;
    };
    const Row rows[] = {
        {"digits after a glyph stay digits", u8"f(\"我1\");", u8R"(f("\316\3221");)"},
        {"a trail byte that is a backslash", u8"\"乗\"", u8R"("\201\134")"},
        {"escapes are kept", u8"\"\\x41\\\"我\"", u8R"("\x41\"\316\322")"},
        {"a character literal", u8"'我'", u8R"('\316\322')"},
        {"a universal character name", u8"\"\\u6211\"", u8R"("\316\322")"},
        {"a literal suffix", u8"\"我\"sv", u8R"("\316\322"sv)"},
        {"a digit separator is no quote", u8"1'000 + '我'", u8R"(1'000 + '\316\322')"},
        {"comments stay", u8"// \"我\"\n/* '你' */", u8"// \"我\"\n/* '你' */"},
        {"include names stay", u8"  #include \"我.h\"", u8"  #include \"我.h\""},
        {"encoding prefixes stay", u8"u8\"我\" u\"我\" U'我' L\"我\" u8R\"(我)\"",
         u8"u8\"我\" u\"我\" U'我' L\"我\" u8R\"(我)\""},
        {"a prefix sets the encoding of the whole concatenation", u8"\"你\" /* */ L\"我\"; \"我\"",
         u8"\"你\" /* */ L\"我\"; \"\\316\\322\""},
        {"an ASCII raw literal stays", u8"R\"x(a\\b)\")x\"", u8"R\"x(a\\b)\")x\""},
        {"a raw literal keeps its lines", u8"R\"x(表\n\"引\"\\)x\";",
         u8"\"\\261\\355\\n\"\n\"\\\"\\322\\375\\\"\\\\\";"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Conversion c = convert_literals(utf8(row.source));
        EXPECT_TRUE(c.errors.empty());
        EXPECT_EQ(c.text, utf8(row.converted));
    }
}

TEST(LiteralConverterTest, NamesTheLinesOfCharactersGbkCannotHold) {
    struct Row {
        const char* what;
        // Plain bytes rather than char8_t text, since one row holds FF, a byte UTF-8 never uses.
        std::string source;
        int line;  // 0: no error
        std::u8string_view error;
    };
    const Row rows[] = {
        {"an emoji", utf8(u8"\"我\"\n\"🙂\""), 2, u8"U+1F642 (🙂) has no GBK form"},
        {"a universal character name", "\n\n\"\\U0001F642\"", 3, u8"U+1F642 (🙂) has no GBK form"},
        {"bytes that are not UTF-8", "\"\xFF\"", 1, u8"a literal holds bytes that are not UTF-8"},
        {"a wide concatenation needs no GBK", utf8(u8"L\"🙂\" \"🙂\""), 0, u8""},
        {"a comment needs no GBK", utf8(u8"// 🙂"), 0, u8""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Conversion c = convert_literals(row.source);
        if (row.line == 0) {
            EXPECT_TRUE(c.errors.empty());
            continue;
        }
        // Ends the test on a wrong count, as errors[0] is read next.
        ASSERT_EQ(c.errors.size(), 1u);
        EXPECT_EQ(c.errors[0].line, row.line);
        EXPECT_EQ(c.errors[0].what, utf8(row.error));
    }
}

}  // namespace
}  // namespace gbk_literals
