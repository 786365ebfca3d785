// Which locale the environment names for characters, and whether it needs
// loading to tell the terminal's codeset.
#pragma once

#include <string_view>

namespace qbx::platform {

// The locale setlocale(LC_CTYPE, "") would take: LC_ALL, LC_CTYPE or LANG,
// the first one set and not empty; "C" when none is.
std::string_view character_locale_name();

// Its codeset, between the dot and any @modifier, is UTF-8 however written
// ("en_US.UTF-8", "C.utf8", "sr_RS.UTF-8@latin").
bool names_utf8(std::string_view locale);

}  // namespace qbx::platform
