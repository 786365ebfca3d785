// The save file kept in the browser's storage: the game reads and writes
// userdata.txt in its in-memory folder as anywhere else, and the copy in
// storage follows it, so a save survives a reload.
#pragma once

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
    std::string kept_;
    bool has_kept_ = false;
};

}  // namespace qbx::platform
