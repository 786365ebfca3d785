// GBK decoded by a table compiled in, the same as iconv's GBK (glibc's, by
// which the compiler stored the game's texts): a UTF-8 terminal's screens
// need no converter loaded, which took a good part of the game's start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::platform {

// The code point of the two-byte glyph lead << 8 | trail; 0 where GBK has
// no such glyph.
char32_t gbk_code_point(std::uint16_t glyph);

// GBK text of whole glyphs (see whole_glyphs) in UTF-8, as iconv gives it:
// a byte below 0x80 stays itself and 0x80 is the euro sign; a glyph GBK
// lacks and any other byte come out as one '?' each.
std::string whole_gbk_to_utf8(std::string_view whole);

}  // namespace qbx::platform
