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

// A GBK lead byte starts a two-byte glyph.
inline bool is_gbk_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace qbx::platform
