#include "platform/paths.h"

#include <system_error>

namespace qbx::platform {
namespace {

struct KeptExecutable {
    bool remembered = false;
    const char* argv0 = nullptr;  // main's, which lives as long as the program
};

KeptExecutable& kept_executable() {
    static KeptExecutable kept;
    return kept;
}

std::filesystem::path find_executable(const char* argv0) {
    std::filesystem::path path = system_executable_path(argv0);
    if (path.empty()) return path;
    // Through symbolic links to the real file, whose folder holds the data.
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real;
}

}  // namespace

// Looked for when first asked (the first data file the game reads, after
// its first screen): the game never leaves the folder it started in, nor
// changes PATH, so argv[0] leads to the same file then.
void remember_executable(const char* argv0) { kept_executable() = {true, argv0}; }

const std::filesystem::path& executable_path() {
    static const std::filesystem::path path =
        kept_executable().remembered ? find_executable(kept_executable().argv0) : std::filesystem::path();
    return path;
}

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
