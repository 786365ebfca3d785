// Conversions between the game's GBK bytes and UTF-8 (replays, typed text,
// messages on the main screen).
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

// Bytes that are not valid GBK (a lead byte cut off from its trail byte,
// for instance) come out as '?'.
std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);

// A GBK lead byte starts a two-byte glyph; a trail byte can end one.
inline bool is_gbk_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
inline bool is_gbk_trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Text written piece by piece, without glyphs cut in half: a lead byte at
// the end of one piece waits in `lead` for its trail byte in the next; a
// lead byte followed by anything else is dropped (half a glyph cannot be
// shown).
std::string whole_glyphs(std::string_view gbk, unsigned char& lead);

// Screen columns of GBK text: a glyph takes two, any other byte one.
int gbk_columns(std::string_view gbk);

// The columns a terminal that is not set up for East Asian widths gives a
// character: two for the wide and full-width ones (ideographs, kana,
// hangul, full-width forms), one for the rest (Latin, Greek, the middle
// dot, box drawing).
int terminal_columns(char32_t code_point);

}  // namespace qbx::platform
