/*
 * Converts between code page bytes and UTF-16 in two calls of the Windows API: the first measures,
 * the second fills a string of exactly that length.
 */
#include "platform/windows/wide.h"

#include <windows.h>

namespace qbx::platform {

std::wstring widen(std::string_view text, unsigned code_page) {
    // The API treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view text, unsigned code_page) {
    if (text.empty()) return {};
    int size = static_cast<int>(text.size());
    // UTF-8 takes no replacement character; every other code page gets '?'
    // and no look-alike ("best fit") stand-ins.
    bool utf8 = code_page == UTF8_CODE_PAGE;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* replacement = utf8 ? nullptr : "?";
    // Flags and replacement must be the same in both calls, or the measured length may not fit
    // what is written. A failed measurement gives 0 and so an empty string.
    int length = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr, 0, replacement, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, flags, text.data(), size, bytes.data(), length, replacement, nullptr);
    return bytes;
}

}  // namespace qbx::platform
