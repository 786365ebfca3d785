#include "platform/ansi/encoding.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

// UTF-8 bytes whatever the execution character set (literals are GBK).
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string WO = "我";  // GBK 0xCE 0xD2
const std::string LEAD = WO.substr(0, 1);

// A cell's glyph as the terminal gets it, and the columns it takes there.
TEST(TerminalEncoding, GlyphsInTheTerminalsEncodingAndWidth) {
    struct Case {
        const char* codeset;
        std::uint16_t glyph;
        std::string bytes;
        int columns;
        // clang-format off
    } cases[] = {
        {"UTF-8", 0xCED2, utf8(u8"我"), 2},
        {"UTF-8", 0xA3A8, utf8(u8"（"), 2},  // full-width forms are wide
        {"UTF-8", 0xA1A4, utf8(u8"·"), 1},  // the middle dot of the title is not
        {"UTF-8", 0xA1C1, utf8(u8"×"), 1},
        {"GB18030", 0xA1A4, "\xA1\xA4", 2},  // a GBK terminal gives every glyph two
        {"ISO-8859-1", 0xCED2, "?", 1},      // what the terminal cannot show
        {"ISO-8859-1", 0xA1A4, "\xB7", 1},
        {"UTF-8", 0x8020, "?", 1},           // no GBK glyph
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " " + std::to_string(c.glyph));
        TerminalEncoding enc(c.codeset);
        EXPECT_EQ(enc.glyph(c.glyph), c.bytes);
        EXPECT_EQ(enc.columns(c.glyph), c.columns);
    }
    // One terminal keeps every glyph it looked up apart, whatever their
    // lead bytes and order.
    TerminalEncoding shared("UTF-8");
    for (int pass = 0; pass < 2; ++pass)
        for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
            if (std::string(c->codeset) != "UTF-8") continue;
            SCOPED_TRACE("shared " + std::to_string(c->glyph));
            EXPECT_EQ(shared.glyph(c->glyph), c->bytes);
            EXPECT_EQ(shared.columns(c->glyph), c->columns);
        }
}

TEST(TerminalEncoding, ConvertsWholeTexts) {
    TerminalEncoding enc("UTF-8");
    EXPECT_EQ(enc.convert("A" + WO + "\n"), utf8(u8"A我\n"));
    EXPECT_EQ(enc.convert("\xFF"
                          "A" +
                          LEAD),
              "?A");  // a byte GBK does not have; half a glyph at the end
}

TEST(TerminalEncoding, TypedTextBecomesGbk) {
    TerminalEncoding enc("UTF-8");
    EXPECT_EQ(enc.to_gbk(utf8(u8"Q0000")), "Q0000");
    EXPECT_EQ(enc.to_gbk(utf8(u8"你好")), "你好");
    const std::string emoji = utf8(u8"a😀b");
    EXPECT_EQ(enc.to_gbk(emoji), "a?b");  // one mark for the whole character
}

TEST(GbkColumns, AGlyphTakesTwoColumns) {
    EXPECT_EQ(gbk_columns("[ 确定 ]"), 8);
    EXPECT_EQ(gbk_columns("A" + LEAD), 2);
}

}  // namespace
}  // namespace qbx::platform
