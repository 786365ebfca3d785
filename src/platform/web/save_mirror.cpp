#include "platform/web/save_mirror.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/file_replacement.h"
#include "platform/web/page_bridge.h"

namespace qbx::platform {
namespace {

// A save code is five characters; anything much longer is not one.
constexpr int SAVE_CAPACITY = 256;

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The game replaces the file whole, so every save is a new file.
std::optional<SaveMirror::Version> version_of(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return SaveMirror::Version{status.st_ino, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
}

}  // namespace

SaveMirror::SaveMirror(std::string path) : path_(std::move(path)) {
    char buffer[SAVE_CAPACITY];
    int length = qbx_page_load_save(buffer, SAVE_CAPACITY);
    if (length >= 0) replace_file(path_, std::string(buffer, static_cast<std::size_t>(length)));
    seen_ = version_of(path_);
}

// A save file that is gone (never written yet) leaves the kept one alone.
void SaveMirror::sync() {
    std::optional<Version> now = version_of(path_);
    if (!now || now == seen_) return;
    std::optional<std::string> saved = read_file(path_);
    if (!saved) return;
    seen_ = now;
    qbx_page_store_save(saved->data(), static_cast<int>(saved->size()));
}

}  // namespace qbx::platform
