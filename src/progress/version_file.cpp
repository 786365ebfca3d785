/*
 * Cuts the first line out of a version file's start and judges by its first byte whether there is
 * news.
 */
#include "progress/version_file.h"

#include <algorithm>

namespace qbx {

std::string version_url() { return std::string("https://") + QBX_WEB_HOST + "/qbx/data.txt"; }
std::string download_page_url() { return std::string("https://") + QBX_WEB_HOST + "/qbx/down.html"; }

std::string version_line(std::string_view file_start) {
    // Without a line end find() gives npos, so the limit decides.
    return std::string(file_start.substr(0, std::min(file_start.find('\n'), VERSION_LINE_LIMIT)));
}

bool announces_news(std::string_view line) {
    unsigned char first = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
    return first > '3' && first <= 0x7F;
}

}  // namespace qbx
