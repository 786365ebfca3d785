/*
 * Reads at most the first limit bytes of a regular file, unconverted; a path that is missing,
 * unreadable or not a regular file gives an empty string.
 */
#include "platform/file_start.h"

#include <fstream>

namespace qbx::platform {

std::string read_file_start(const std::filesystem::path& path, std::size_t limit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "";
    std::ifstream file(path, std::ios::binary);
    std::string bytes(limit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(limit));
    // A file shorter than limit leaves its unread tail as zero bytes, which are cut off here.
    bytes.resize(file.gcount() > 0 ? static_cast<std::size_t>(file.gcount()) : 0);
    return bytes;
}

}  // namespace qbx::platform
