// UTF-8 to GBK where iconv only decodes GBK (musl, the C library of Alpine
// Linux and of Emscripten): the table of every GBK glyph, decoded once and
// turned around.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace qbx::platform {

// The code point at the start of `text` and its length in bytes; length 0
// when the bytes there are not UTF-8.
std::pair<char32_t, std::size_t> next_code_point(std::string_view text);

class GbkEncoder {
public:
    // `decode` takes one two-byte GBK glyph to UTF-8 ("?" or empty when GBK
    // has no such glyph).
    explicit GbkEncoder(const std::function<std::string(std::string_view)>& decode);

    // What GBK cannot hold, and bytes that are not UTF-8, become '?'.
    std::string encode(std::string_view utf8) const;

private:
    std::unordered_map<char32_t, std::uint16_t> glyphs_;
};

}  // namespace qbx::platform
