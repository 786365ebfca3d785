#include "platform/web/save_mirror.h"

#include <fstream>
#include <iterator>
#include <optional>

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

}  // namespace

SaveMirror::SaveMirror(std::string path) : path_(std::move(path)) {
    char buffer[SAVE_CAPACITY];
    int length = qbx_page_load_save(buffer, SAVE_CAPACITY);
    if (length < 0) return;
    kept_.emplace(buffer, static_cast<std::size_t>(length));
    replace_file(path_, *kept_);
}

// A save file that is gone (never written yet) leaves the kept one alone.
void SaveMirror::sync() {
    std::optional<std::string> now = read_file(path_);
    if (!now || now == kept_) return;
    kept_ = std::move(now);
    qbx_page_store_save(kept_->data(), static_cast<int>(kept_->size()));
}

}  // namespace qbx::platform
