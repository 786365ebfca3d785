/*
 * Wraps each line of the text on its own, filling it greedily: a word joins the current line while
 * it and one space still fit. Width is counted in bytes.
 */
#include "platform/wrap_words.h"

namespace qbx::platform {
namespace {

std::string wrap_line(std::string_view line, std::size_t width) {
    std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos) return std::string(line);
    const std::string margin(indent, ' ');
    std::string wrapped = margin;
    std::size_t used = indent;
    std::size_t at = indent;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        std::string_view word = line.substr(at, end - at);
        // Neighbouring spaces give empty words, so a gap shrinks to one space and trailing spaces
        // vanish.
        if (!word.empty()) {
            // With width 10, "  abcd efgh" has used 6 after the first word; 6 + 1 + 4 is 11, so
            // "efgh" starts a new line behind the same two spaces. The first word of a line never
            // breaks, however long, which avoids a blank line before it.
            if (used > indent && used + 1 + word.size() > width) {
                wrapped += "\n" + margin;
                used = indent;
            } else if (used > indent) {
                wrapped += ' ';
                ++used;
            }
            wrapped += word;
            used += word.size();
        }
        at = end + 1;
    }
    return wrapped;
}

}  // namespace

std::string wrap_words(std::string_view text, std::size_t width) {
    std::string wrapped;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        bool last = end == std::string_view::npos;
        if (last) end = text.size();
        wrapped += wrap_line(text.substr(at, end - at), width);
        if (last) break;
        wrapped += '\n';
        at = end + 1;
    }
    return wrapped;
}

}  // namespace qbx::platform
