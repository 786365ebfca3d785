#include "platform/windows/command_line.h"

namespace qbx::platform {

// Backslashes are literal except in front of a quote, where each pair
// stands for one backslash and an odd one escapes the quote.
std::wstring quote_argument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    // The closing quote follows: the backslashes before it are doubled.
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring command_line(const std::vector<std::wstring>& argv) {
    std::wstring line;
    for (const auto& argument : argv) {
        if (!line.empty()) line += L' ';
        line += quote_argument(argument);
    }
    return line;
}

}  // namespace qbx::platform
