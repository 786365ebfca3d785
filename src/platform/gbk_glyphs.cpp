/*
 * Joins GBK glyphs split between pieces of text and counts columns; the half glyph lives in the
 * caller's `lead`, so one stream must keep the same variable, zero at its start, from call to
 * call.
 */
#include "platform/gbk.h"

namespace qbx::platform {

std::string whole_glyphs(std::string_view gbk, unsigned char& lead) {
    std::string whole;
    whole.reserve(gbk.size() + 1);
    for (char c : gbk) {
        auto b = static_cast<unsigned char>(c);
        if (lead) {
            bool trail = is_gbk_trail(b);
            if (trail) {
                whole += static_cast<char>(lead);
                whole += c;
            }
            // Spent either way: a byte that is no trail falls through and is kept by itself, so
            // 0x81 0x31 gives just "1".
            lead = 0;
            if (trail) continue;
        }
        if (is_gbk_lead(b))
            lead = b;
        else
            whole += c;
    }
    return whole;
}

int terminal_columns(char32_t c) {
    // The East Asian Wide and Fullwidth ranges of the Basic Multilingual
    // Plane, where every GBK character lies.
    static constexpr struct {
        char32_t first, last;
    } WIDE[] = {
        {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE10, 0xFE19}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    };
    for (const auto& range : WIDE)
        if (c >= range.first && c <= range.last) return 2;
    return 1;
}

int gbk_columns(std::string_view gbk) {
    int columns = 0;
    for (std::size_t i = 0; i < gbk.size(); ++i, ++columns) {
        // A lead byte without its trail counts as one column; "A" followed by 0xB0 0xA1 makes 1 +
        // 2 = 3.
        if (is_gbk_lead(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() &&
            is_gbk_trail(static_cast<unsigned char>(gbk[i + 1]))) {
            ++i;
            ++columns;
        }
    }
    return columns;
}

}  // namespace qbx::platform
