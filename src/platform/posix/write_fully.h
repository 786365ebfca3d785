// Writing all of a piece of bytes to a file descriptor.
#pragma once

#include <string_view>

namespace qbx::platform {

// Writes all of bytes; one write call unless the fd takes less at a time.
// False when the fd takes no more (the terminal is gone, the disk is full).
bool write_fully(int fd, std::string_view bytes);

}  // namespace qbx::platform
