// Lays out the program's own English messages for a terminal of 80 columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qbx::platform {

// Breaks every line of text at spaces so that none is wider than width
// characters; a word wider than that stays whole on a line of its own.
// Line breaks already in the text stay; a line's leading spaces indent the
// lines it is broken into.
std::string wrap_words(std::string_view text, std::size_t width = 79);

}  // namespace qbx::platform
