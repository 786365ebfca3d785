/*
 * Joins a fixed list of terminal names with the caller's separator, put before each name except
 * the first.
 */
#include "platform/exact_key_terminals.h"

namespace qbx::platform {

std::string exact_key_terminals(std::string_view separator) {
    constexpr std::string_view NAMES[] = {"kitty", "foot", "WezTerm", "Ghostty"};
    std::string list;
    for (std::string_view name : NAMES) {
        if (!list.empty()) list += separator;
        list += name;
    }
    return list;
}

}  // namespace qbx::platform
