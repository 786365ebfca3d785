// Rewrites a UTF-8 C++ source so that its narrow string and character
// literals hold GBK bytes as octal escapes, for compilers that can only
// store literals as UTF-8. Everything else (comments, identifiers, include
// names, literals with an encoding prefix) stays as it is, and so does the
// line count, so that diagnostics point at the right lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gbk_literals {

struct Untranslatable {
    int line;
    std::string what;  // e.g. "U+1F600 has no GBK form"
};

struct Conversion {
    std::string text;
    std::vector<Untranslatable> errors;  // empty when every literal fits GBK
};

Conversion convert_literals(std::string_view utf8_source);

}  // namespace gbk_literals
