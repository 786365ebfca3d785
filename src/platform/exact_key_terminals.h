// The terminals known to report every key press and release (the kitty
// keyboard protocol), named the same way wherever the game tells players.
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

// "kitty, foot, WezTerm, Ghostty" with the separator given.
std::string exact_key_terminals(std::string_view separator = ", ");

}  // namespace qbx::platform
