// The notice board (公告): two pages of news shipped beside the game.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save_folder.h"

namespace qbx {

// How much of a notice file is read, and how long a page's body may grow
// once its indent markers are spread out: a file of nothing but markers
// must not make a page of megabytes.
inline constexpr std::size_t NOTICE_LIMIT = 256 * 1024;

// The text of notice file 1 (n = 1) or 2 (any other n), `folder`'s own
// first, every line followed by a line end; "" when the file cannot be read.
std::string read_notice_file(const platform::SaveFolder& folder, int n);

// The start of a notice file (up to NOTICE_LIMIT bytes) as read_notice_file gives
// it: every line followed by a line end, a Windows line end read as one.
std::string notice_text(std::string_view file_start);

// A body with its markers read: runs of text to write, and the places of
// the title logo. The text of all runs and logos together stays within
// NOTICE_LIMIT bytes; what lies beyond is not shown.
struct NoticePiece {
    bool logo = false;
    std::string text;

    friend bool operator==(const NoticePiece&, const NoticePiece&) = default;
};
std::vector<NoticePiece> notice_body(std::string_view body);

}  // namespace qbx
