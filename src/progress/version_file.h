// The game's own version, the version file the game may fetch at sign-in,
// and the site it names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qbx {

// This game's version ("1.1.1"): CMake's project version, which --version
// and the texts that name the version show.
inline constexpr char GAME_VERSION[] = QBX_VERSION;

// The version file's name in the game's folder.
inline constexpr const char* VERSION_FILE = "data.txt";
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
