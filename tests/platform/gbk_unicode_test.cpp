#include "platform/gbk_unicode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace qbx::platform {
namespace {

// iconv's GBK, what the compiled-in table stands in for.
class IconvGbk {
public:
    IconvGbk() : cd_(iconv_open("UTF-8", "GBK")) {}
    ~IconvGbk() {
        if (available()) iconv_close(cd_);
    }
    bool available() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The UTF-8 of one GBK character, "?" when iconv takes it for none.
    std::string decode(std::string in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[8];
        char* from = in.data();
        char* to = out;
        std::size_t in_left = in.size(), out_left = sizeof out;
        if (iconv(cd_, &from, &in_left, &to, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) return "?";
        return std::string(out, to);
    }

private:
    iconv_t cd_;
};

// The UTF-8 of a code point from 0x80 on, whatever the execution character
// set (literals are GBK).
std::string utf8_of(char32_t code) {
    std::string out;
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

// Every two-byte code, and every byte alone, decodes as iconv decodes it.
TEST(GbkUnicode, DecodesAsIconvsGbk) {
    IconvGbk iconv_gbk;
    if (!iconv_gbk.available()) GTEST_SKIP() << "no GBK in this system's iconv";
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string glyph = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string expected = iconv_gbk.decode(glyph);
            SCOPED_TRACE(std::to_string(lead) + " " + std::to_string(trail));
            const char32_t code = gbk_code_point(static_cast<std::uint16_t>(lead << 8 | trail));
            ASSERT_EQ(code ? utf8_of(code) : "?", expected);
            ASSERT_EQ(whole_gbk_to_utf8(glyph), expected);
        }
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        ASSERT_EQ(whole_gbk_to_utf8(std::string(1, static_cast<char>(byte))),
                  iconv_gbk.decode(std::string(1, static_cast<char>(byte))));
    }
}

// A text goes glyph by glyph: what cannot be decoded is one '?' and the
// text goes on after it.
TEST(GbkUnicode, WholeTexts) {
    EXPECT_EQ(whole_gbk_to_utf8("A\xCE\xD2\n\x80\xFF\x81\x7F"
                                "B"),
              "A" + utf8_of(0x6211) + "\n" + utf8_of(0x20AC) + "??B");
    EXPECT_EQ(whole_gbk_to_utf8(""), "");
}

}  // namespace
}  // namespace qbx::platform
