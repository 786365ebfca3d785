/*
 * Checks conversion between GBK text and the terminal's encoding, in both directions. Tests build
 * a TerminalEncoding for a terminal charset and pass it text either through stream(), which keeps
 * a half glyph from one call to the next, or through convert() and to_gbk(), which take whole
 * strings. Plain literals are GBK here, so expected UTF-8 has to come from utf8().
 */
#include "platform/posix/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qbx::platform {
namespace {

// UTF-8 bytes whatever the execution character set (literals are GBK).
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string WO = "我";  // GBK 0xCE 0xD2
// Strings at namespace scope are initialised in order of definition, so WO must stay above the two
// halves cut from it.
const std::string LEAD = WO.substr(0, 1);
const std::string TRAIL = WO.substr(1);

TEST(TerminalEncoding, GlyphsCutBetweenWritesWaitOrAreDropped) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;  // "" stands for a cut (colour change, clear)
        std::string utf8;
    } cases[] = {
        {"whole text", {"A" + WO + "\n"}, utf8(u8"A我\n")},
        {"narrated byte by byte", {LEAD, TRAIL, "B"}, utf8(u8"我B")},
        {"lead then a line break: the half glyph goes", {"A" + LEAD, "\n", "B"}, "A\nB"},
        {"lead then a cut", {LEAD, "", "x"}, "x"},
        {"a byte GBK does not have", {"\xFF" "A"}, "?A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalEncoding enc("UTF-8");
        std::string out;
        for (const std::string& piece : c.pieces) {
            // With LEAD, "", "x" the empty piece calls cut(), which discards the waiting lead
            // byte, and x comes out alone.
            if (piece.empty())
                enc.cut();
            else
                out += enc.stream(piece);
        }
        EXPECT_EQ(out, c.utf8);
    }
}

TEST(TerminalEncoding, GbkTerminalGetsTheBytesAsTheyAre) {
    TerminalEncoding enc("GB18030");
    // The lead byte is held back even though nothing is converted, so the glyph leaves whole with
    // the next call.
    EXPECT_EQ(enc.stream("A" + LEAD), "A");
    EXPECT_EQ(enc.stream(TRAIL), WO);
    EXPECT_EQ(enc.to_gbk(WO), WO);
}

TEST(TerminalEncoding, ConvertLeavesTheStreamAlone) {
    TerminalEncoding enc("UTF-8");
    EXPECT_EQ(enc.stream(LEAD), "");
    EXPECT_EQ(enc.convert("[ 确定 ]"), utf8(u8"[ 确定 ]"));
    // The lead byte kept since the first call must survive convert(), or its trail could not
    // complete the glyph.
    EXPECT_EQ(enc.stream(TRAIL), utf8(u8"我"));
}

TEST(TerminalEncoding, TypedTextBecomesGbk) {
    TerminalEncoding enc("UTF-8");
    EXPECT_EQ(enc.to_gbk(utf8(u8"Q0000")), "Q0000");
    EXPECT_EQ(enc.to_gbk(utf8(u8"你好")), "你好");
    const std::string emoji = utf8(u8"a😀b");
    EXPECT_EQ(enc.to_gbk(emoji), "a?b");  // one mark for the whole character
}

TEST(GbkColumns, AGlyphTakesTwoColumns) {
    // Four ASCII characters and two glyphs: 4 + 2 * 2 = 8.
    EXPECT_EQ(gbk_columns("[ 确定 ]"), 8);
    // A lead byte without its trail counts as one column, so 1 + 1 = 2.
    EXPECT_EQ(gbk_columns("A" + LEAD), 2);
}

}  // namespace
}  // namespace qbx::platform
