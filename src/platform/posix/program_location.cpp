/*
 * Tries candidate paths in order and returns the first that is a regular file this process may
 * execute, or an empty path.
 */
#include "platform/posix/program_location.h"

#include <unistd.h>

#include <system_error>

namespace qbx::platform {
namespace {

bool is_program(const std::filesystem::path& path) {
    std::error_code error;
    // The execute bit on a folder means it may be entered, so access alone would accept folders.
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path locate_from_argv0(std::string_view argv0, std::string_view path_variable,
                                        const std::filesystem::path& start_folder) {
    if (argv0.empty()) return {};
    if (argv0.find('/') != std::string_view::npos) {
        // An absolute argv0 replaces start_folder when joined, so it is checked as it stands.
        std::filesystem::path path = start_folder / argv0;
        return is_program(path) ? path : std::filesystem::path();
    }
    // The <= lets a trailing empty entry count: "/bin:" gives "/bin", then start 5 equals the size
    // and yields the start folder.
    for (size_t start = 0; start <= path_variable.size();) {
        size_t end = path_variable.find(':', start);
        if (end == std::string_view::npos) end = path_variable.size();
        std::filesystem::path folder(path_variable.substr(start, end - start));
        std::filesystem::path path = (folder.empty() ? start_folder : start_folder / folder) / argv0;
        if (is_program(path)) return path;
        start = end + 1;
    }
    return {};
}

}  // namespace qbx::platform
