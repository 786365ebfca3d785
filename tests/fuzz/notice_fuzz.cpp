// libFuzzer target for notice files: a file's bytes read as the board reads
// them, and the body's markup.
//
// Checks that the text and the page stay within the limit, and that a page
// within it is exactly the byte-by-byte reading of the markers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hub/notice_board.h"

using namespace qbx;

namespace {

constexpr std::size_t LOGO_BYTES = 15;

// The markers read one byte at a time, with no limit.
std::vector<NoticePiece> read_slowly(std::string_view body, std::size_t& bytes) {
    std::vector<NoticePiece> pieces;
    bytes = 0;
    auto text = [&](const std::string& run) {
        if (pieces.empty() || pieces.back().logo) pieces.push_back({});
        pieces.back().text += run;
        bytes += run.size();
    };
    for (char byte : body) {
        switch (byte) {
            case ' ': text("\n"); break;
            case 'L':
                pieces.push_back({true, {}});
                bytes += LOGO_BYTES;
                break;
            case 'D': text(std::string(54, ' ')); break;
            case 'E': text(std::string(49, ' ')); break;
            default: text(std::string(1, byte));
        }
    }
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    std::string text = notice_text(file.substr(0, NOTICE_LIMIT));
    if (text.size() > NOTICE_LIMIT + 1 || (!text.empty() && text.back() != '\n')) std::abort();

    std::vector<NoticePiece> pieces = notice_body(file);
    std::size_t page = 0;
    for (const NoticePiece& piece : pieces) {
        if (piece.logo == !piece.text.empty()) std::abort();  // a logo or a run of text
        page += piece.logo ? LOGO_BYTES : piece.text.size();
    }
    if (page > NOTICE_LIMIT) std::abort();
    std::size_t whole = 0;
    std::vector<NoticePiece> expected = read_slowly(file, whole);
    if (whole <= NOTICE_LIMIT && pieces != expected) std::abort();
    return 0;
}
