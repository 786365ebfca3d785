// The name of the fresh file written beside a file it will replace,
// NAME.PID-N-STAMP.tmp: unique as long as nobody guesses it, and telling
// which process made it, so that a later game can take away what a game
// killed in the middle of a write left behind.
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

std::string fresh_file_name(const std::string& path, long long process, unsigned serial, unsigned long long stamp);

// The process that made `entry` (a name in the folder) as a fresh file for
// the file called `name`, or 0 when the entry is no such name.
long long fresh_file_maker(std::string_view entry, std::string_view name);

}  // namespace qbx::platform
