// Reading files that come from outside (a download, files beside the game)
// without trusting their size or their kind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qbx::platform {

// At most `limit` bytes from the start of the file at path; "" when it
// cannot be read or is no regular file. A FIFO, a device or a folder in
// the file's place counts as no file at all: opening it never waits.
std::string read_file_start(const std::filesystem::path& path, std::size_t limit);

}  // namespace qbx::platform
