#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define fsync _commit
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "progress/save_code.h"

namespace qbx {

// Written beside the save file and renamed over it, so a crash or a full
// disk never leaves a truncated or empty save.
bool output(const std::string& code) {
    const std::string temporary = std::string(SAVE_FILE) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(code.data(), 1, code.size(), file) == code.size() &&
                   std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
#ifdef _WIN32
    bool replaced = written && MoveFileExA(temporary.c_str(), SAVE_FILE, MOVEFILE_REPLACE_EXISTING);
#else
    bool replaced = written && std::rename(temporary.c_str(), SAVE_FILE) == 0;
#endif
    if (!replaced) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace qbx
