// The name of the fresh file written beside a file it will replace,
// NAME.PID-N-STAMP.tmp: unique as long as nobody guesses it, and known as
// one, so that a later game can take away what a game killed in the middle
// of a write left behind.
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

std::string fresh_file_name(const std::string& path, long long process, unsigned serial, unsigned long long stamp);

// Whether `entry` (a name in the folder) is a fresh file for the file
// called `name`.
bool is_fresh_file_name(std::string_view entry, std::string_view name);

}  // namespace qbx::platform
