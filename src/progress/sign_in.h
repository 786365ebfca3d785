// The start-up sign-in (离线登录) and the version check it may run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qbx {

// Asks for a save code and the network answer. A code with a bad level
// character (error 0x01) is reported and leaves the record untouched: the
// result is then false and the network question is not asked.
bool sign_in(platform::Terminal& handle);
// The sign-in at program start, where error 0x01 ends the game (status 1).
void read(platform::Terminal& handle);

// Fetches the version file from url into data.txt and sets `news` when its
// first line starts above "3".
void update_check(platform::Terminal& handle, const std::string& url);

// How much of the version file is read: its first line, up to this length.
inline constexpr std::size_t VERSION_LINE_LIMIT = 4096;
// The first line of the start of a version file, without its line end.
std::string version_line(std::string_view file_start);
// A first line that starts above "3" (and below 0x80) announces a newer
// version; an empty one does not.
bool announces_news(std::string_view line);

std::string version_url();
std::string download_page_url();

}  // namespace qbx
