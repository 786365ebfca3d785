/*
 * Joins a name to the save folder's path for the replace and read helpers, an empty folder leaving
 * the name as it is; for data files, find_data_file picks the path instead.
 */
#include "platform/save_folder.h"

#include "platform/file_replacement.h"
#include "platform/file_start.h"
#include "platform/paths.h"

namespace qbx::platform {

bool SaveFolder::replace(const std::filesystem::path& name, std::string_view content) const {
    return replace_file(path_of(name).string(), content);
}

std::string SaveFolder::read_start(const std::filesystem::path& name, std::size_t limit) const {
    return read_file_start(path_of(name), limit);
}

std::string SaveFolder::read_data_start(const std::filesystem::path& relative, std::size_t limit) const {
    return read_file_start(find_data_file(relative, folder_), limit);
}

}  // namespace qbx::platform
