// The notice board (公告): two pages of news shipped beside the game.
#pragma once

#include <string>

namespace qbx {

// The text of notice file 1 (n = 1) or 2 (any other n), every line followed
// by a line end; "" when the file cannot be read.
std::string notice_in(int n);

}  // namespace qbx
