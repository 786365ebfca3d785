#include "platform/paths.h"

#include <windows.h>

#include <string>

#include "platform/windows/wide.h"

namespace qbx::platform {

// Windows always knows the file a process was started from, so argv[0]
// (which a caller may set to anything) is never needed.
std::filesystem::path system_executable_path(const char*) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);  // cut off: a long path
    }
}

// Standard output's bytes are shown in the console's output code page (the
// system's ANSI code page when there is no console).
std::string printable_path(const std::filesystem::path& path) {
    UINT code_page = GetConsoleOutputCP();
    return narrow(path.native(), code_page ? code_page : GetACP());
}

}  // namespace qbx::platform
