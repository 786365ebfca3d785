// What every backend asks of curl for the version download.
#pragma once

#include <string>
#include <vector>

namespace qbx::platform {

// Silent, at most 10 s (a dead network cannot hang the game), and at most
// 64 KiB (a server cannot fill the disk): a version file is one short line.
inline std::vector<std::string> curl_options() { return {"-s", "-m", "10", "--max-filesize", "65536"}; }

}  // namespace qbx::platform
