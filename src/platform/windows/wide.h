// Text between the game's GBK bytes (or UTF-8) and the UTF-16 of the
// Windows API.
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

// The ANSI code page of Simplified Chinese Windows: GBK.
inline constexpr unsigned GBK_CODE_PAGE = 936;
inline constexpr unsigned UTF8_CODE_PAGE = 65001;

// Bytes the code page has no character for come out as the code page's
// replacement character.
std::wstring widen(std::string_view text, unsigned code_page = GBK_CODE_PAGE);
// Characters the code page cannot hold come out as '?'.
std::string narrow(std::wstring_view text, unsigned code_page = GBK_CODE_PAGE);

}  // namespace qbx::platform
