/*
 * Finds the running program's own file, asking the system first and searching from argv[0] only
 * when that gives nothing. A lookup that fails ends in an empty path.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#ifdef __APPLE__
#include <mach-o/dyld.h>

#include <cstdint>
#endif

#include "platform/posix/program_location.h"

namespace qbx::platform {
namespace {

// What the system itself says; empty where it has no way to tell.
std::filesystem::path path_from_system() {
#ifdef __APPLE__
    uint32_t size = 0;
    // With no buffer this call only sets size to the bytes needed, which the second call then
    // fills.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    return std::filesystem::path(buffer.c_str());
#else
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
#endif
}

}  // namespace

std::filesystem::path system_executable_path(const char* argv0) {
    std::filesystem::path path = path_from_system();
    if (!path.empty() || !argv0) return path;
    std::error_code error;
    // The current folder stands in for the one the program started in, so this must run before
    // anything changes it.
    std::filesystem::path start_folder = std::filesystem::current_path(error);
    if (error) return {};
    const char* path_variable = std::getenv("PATH");
    return locate_from_argv0(argv0, path_variable ? path_variable : "", start_folder);
}

std::string printable_path(const std::filesystem::path& path) { return path.string(); }

}  // namespace qbx::platform
