// The save file kept in the browser's storage: the game reads and writes
// its save in its in-memory folder as anywhere else, and the copy in
// storage follows it, so a save survives a reload.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace qbx::platform {

class SaveMirror {
public:
    // Puts the kept save (if any) where the game reads it.
    explicit SaveMirror(std::string path);
    // Keeps the file again if the game wrote it since the last call, even
    // with the code it held before: another tab may have kept its own since.
    void sync();

    // Which writing of the file the game's folder holds.
    struct Version {
        ino_t file;
        long long written_ns;
        bool operator==(const Version&) const = default;
    };

private:
    std::string path_;
    // None until the file exists.
    std::optional<Version> seen_;
};

}  // namespace qbx::platform
