/*
 * Finds the character locale's name and judges its codeset by spelling alone, without calling
 * setlocale.
 */
#include "platform/posix/character_locale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace qbx::platform {

std::string_view character_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* name = std::getenv(variable); name && *name) return name;
    return "C";
}

bool names_utf8(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string letters;
    // With no '@', find gives npos and the count stays huge, so substr stops at the name's end;
    // "UTF-8" becomes "utf8".
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
        if (std::isalnum(static_cast<unsigned char>(c))) letters += static_cast<char>(std::tolower(c));
    return letters == "utf8";
}

}  // namespace qbx::platform
