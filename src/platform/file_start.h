// Reading files that come from outside (a download, files beside the game)
// without trusting their size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace qbx::platform {

// At most `limit` bytes from the start of the file at path; "" when it
// cannot be read.
inline std::string read_file_start(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(limit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(file.gcount() > 0 ? static_cast<std::size_t>(file.gcount()) : 0);
    return bytes;
}

}  // namespace qbx::platform
