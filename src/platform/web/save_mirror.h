// The save file kept in the browser's storage: the game reads and writes
// userdata.txt in its in-memory folder as anywhere else, and the copy in
// storage follows it, so a save survives a reload.
#pragma once

#include <optional>
#include <string>

namespace qbx::platform {

class SaveMirror {
public:
    // Puts the kept save (if any) where the game reads it.
    explicit SaveMirror(std::string path);
    // Keeps the file again if the game changed it since the last call.
    void sync();

private:
    std::string path_;
    // What storage holds; none until a save was kept or loaded.
    std::optional<std::string> kept_;
};

}  // namespace qbx::platform
