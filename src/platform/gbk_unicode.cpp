/*
 * Walks the text once, turning each byte or lead and trail pair into a code point, with 0 marking
 * what cannot be decoded, and appends it as UTF-8.
 */
#include "platform/gbk_unicode.h"

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

constexpr char32_t EURO_SIGN = 0x20AC;

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {  // GBK's characters all lie in the Basic Multilingual Plane
        // The euro sign, 0x20AC, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string whole_gbk_to_utf8(std::string_view whole) {
    std::string utf8;
    // A two-byte glyph takes at most three bytes in UTF-8.
    utf8.reserve(whole.size() * 3 / 2);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto byte = static_cast<unsigned char>(whole[i]);
        char32_t code = byte < 0x80 ? byte : byte == 0x80 ? EURO_SIGN : 0;
        if (is_gbk_lead(byte) && i + 1 < whole.size()) {
            // The trail byte is consumed even when the lookup fails, so the pair gives one '?'.
            code = gbk_code_point(static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(whole[++i])));
        }
        // A real NUL byte also has code 0 and is kept.
        if (code == 0 && byte != 0) {
            utf8 += '?';
        } else {
            append_utf8(utf8, code);
        }
    }
    return utf8;
}

}  // namespace qbx::platform
