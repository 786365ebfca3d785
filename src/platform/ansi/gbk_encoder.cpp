/*
 * Reads UTF-8 one code point at a time and, by running a decoder over the two-byte GBK codes,
 * builds the map that encode looks characters up in. Both the constructor and encode go through
 * next_code_point, whose length 0 marks input it cannot read.
 */
#include "platform/ansi/gbk_encoder.h"

#include "platform/gbk.h"

namespace qbx::platform {

std::pair<char32_t, std::size_t> next_code_point(std::string_view text) {
    if (text.empty()) return {0, 0};
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(0);
    std::size_t length = first < 0x80                    ? 1
                         : first >= 0xF0 && first < 0xF8 ? 4
                         : first >= 0xE0                 ? 3
                         : first >= 0xC2                 ? 2
                                                         : 0;
    if (length == 0 || length > text.size()) return {0, 0};
    // The mask drops the lead byte's length bits: for E4 B8 AD it is 0x0F, leaving 4, and two
    // rounds of six bits give 0x4E2D.
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return {c, length};
}

GbkEncoder::GbkEncoder(const std::function<std::string(std::string_view)>& decode) {
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!is_gbk_trail(static_cast<unsigned char>(trail))) continue;
            const char gbk[] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8 = decode(std::string_view(gbk, 2));
            auto [c, length] = next_code_point(utf8);
            // Only a result that is exactly one non-ASCII character counts; an empty one has c 0
            // and fails here. When two codes decode alike, emplace keeps the first, the lower
            // code.
            if (length == utf8.size() && c != U'?' && c >= 0x80)
                glyphs_.emplace(c, static_cast<std::uint16_t>(lead << 8 | trail));
        }
}

std::string GbkEncoder::encode(std::string_view utf8) const {
    std::string gbk;
    while (!utf8.empty()) {
        auto [c, length] = next_code_point(utf8);
        if (length == 0) {
            // Skips a single byte and tries again at the next, so E4 41 becomes "?A" and the
            // letter survives.
            gbk += '?';
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(length);
        if (c < 0x80) {
            gbk += static_cast<char>(c);
        } else if (auto found = glyphs_.find(c); found != glyphs_.end()) {
            gbk += static_cast<char>(found->second >> 8);
            gbk += static_cast<char>(found->second & 0xFF);
        } else {
            gbk += '?';
        }
    }
    return gbk;
}

}  // namespace qbx::platform
