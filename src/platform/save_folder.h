// The folder the game keeps its files in: the save file, the version file
// of the update check, and the first place it looks for the notice pages.
// The game reaches these files only through here. By default it is the
// folder the game was started in, its files named as they always were
// (userdata.txt, not a path); tests and the viewer of recorded runs give a
// folder of their own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace qbx::platform {

class SaveFolder {
public:
    // The folder the game was started in.
    SaveFolder() = default;
    explicit SaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The file called `name` in this folder.
    std::filesystem::path path_of(const std::filesystem::path& name) const { return folder_ / name; }

    // The file holds exactly `content` afterwards, or (false) is as it was
    // (see FileReplacement).
    bool replace(const std::filesystem::path& name, std::string_view content) const;
    // At most `limit` bytes from the start of the file; "" when it cannot be
    // read or is no regular file (see read_file_start).
    std::string read_start(const std::filesystem::path& name, std::size_t limit) const;
    // The same of a data file that comes with the game ("strings/notice1.qbx"):
    // this folder's own copy first, then the program's (see find_data_file).
    std::string read_data_start(const std::filesystem::path& relative, std::size_t limit) const;

private:
    std::filesystem::path folder_;
};

}  // namespace qbx::platform
