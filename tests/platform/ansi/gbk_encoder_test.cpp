/*
 * Checks that encode() turns typed UTF-8 into GBK, first on chosen texts and then on the whole
 * two-byte range, with gbk_to_utf8 both the source of the table and the way back.
 */
#include "platform/ansi/gbk_encoder.h"

#include <gtest/gtest.h>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

// UTF-8 bytes whatever the execution character set (literals are GBK).
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Built once, on first use, and shared by both tests.
const GbkEncoder& encoder() {
    static const GbkEncoder table(gbk_to_utf8);
    return table;
}

// A whole character GBK lacks gives one mark, however many bytes it has; broken input gives one a
// byte.
TEST(GbkEncoder, EncodesAsIconvDoes) {
    struct Case {
        const char* what;
        std::string typed;
        std::string gbk;
    } cases[] = {
        {"a save code", "Q0000", "Q0000"},
        {"glyphs and the middle dot", utf8(u8"新·奇葩 /help"), "新·奇葩 /help"},
        {"full-width punctuation", utf8(u8"你好,世界!"), "你好,世界!"},
        {"a character GBK lacks", utf8(u8"a😀b"), "a?b"},
        {"a UTF-8 sequence cut short", "a\xE6\x88", "a??"},
        {"a stray continuation byte", "\x80x", "?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encoder().encode(c.typed), c.gbk);
    }
}

// Every glyph GBK has survives the way there and back.
TEST(GbkEncoder, EveryGlyphComesBack) {
    int glyphs = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char gbk[] = {static_cast<char>(lead), static_cast<char>(trail), 0};
            if (!is_gbk_trail(static_cast<unsigned char>(trail))) continue;
            std::string text = gbk_to_utf8(gbk);
            if (text.empty() || text[0] == '?') continue;  // no glyph there
            ++glyphs;
            // Compared as UTF-8, so two GBK codes for one character both pass.
            ASSERT_EQ(gbk_to_utf8(encoder().encode(text)), text) << std::hex << lead << ' ' << trail;
        }
    // Keeps the loop from passing by skipping everything.
    EXPECT_GT(glyphs, 20000);
}

}  // namespace
}  // namespace qbx::platform
