#include "platform/paths.h"

#include <system_error>

namespace qbx::platform {
namespace {

std::filesystem::path& kept_executable() {
    static std::filesystem::path path;
    return path;
}

}  // namespace

void remember_executable(const char* argv0) {
    std::filesystem::path path = system_executable_path(argv0);
    if (path.empty()) return;
    // Through symbolic links to the real file, whose folder holds the data.
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    kept_executable() = error ? path : real;
}

const std::filesystem::path& executable_path() { return kept_executable(); }

std::vector<std::filesystem::path> data_file_candidates(const std::filesystem::path& relative,
                                                        const std::filesystem::path& folder,
                                                        const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> candidates{folder / relative};
    if (executable.empty()) return candidates;
    const std::filesystem::path beside = executable.parent_path();
    candidates.push_back(beside / relative);
    candidates.push_back((beside / QBX_DATA_FROM_BIN / relative).lexically_normal());
    return candidates;
}

std::filesystem::path find_data_file(const std::filesystem::path& relative, const std::filesystem::path& folder,
                                     const std::filesystem::path& executable) {
    for (const std::filesystem::path& candidate : data_file_candidates(relative, folder, executable)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return folder / relative;
}

}  // namespace qbx::platform
