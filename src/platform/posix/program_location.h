// Where the running program lies, on systems that may not say.
#pragma once

#include <filesystem>
#include <string_view>

namespace qbx::platform {

// The program a shell started from argv[0]: a name holding a slash is taken
// against the folder the program started in; a bare name is looked up in the
// colon-separated folders of PATH (an empty entry is the start folder), as
// the shell found it. Empty when argv[0] names no file.
std::filesystem::path locate_from_argv0(std::string_view argv0, std::string_view path_variable,
                                        const std::filesystem::path& start_folder);

}  // namespace qbx::platform
