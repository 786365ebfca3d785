#include "platform/file_replacement.h"

#include <windows.h>

#include <atomic>

#include "platform/fresh_file_name.h"
#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// Unique within the folder as long as nobody guesses it; CREATE_NEW makes a
// guessed one fail instead of being used, and the next name is tried.
std::string fresh_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return fresh_file_name(path, GetCurrentProcessId(), counter++, GetTickCount64());
}

// Far more than any save or download takes: only a fresh file nobody has
// written for that long can be a dead game's. (A running game holds its
// own open until just before the rename.)
constexpr unsigned long long STALE_AFTER_100NS = 10ULL * 60 * 10'000'000;

unsigned long long ticks(const FILETIME& time) {
    return static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

bool unwritten_for_long(const FILETIME& written) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ticks(now) > ticks(written) && ticks(now) - ticks(written) >= STALE_AFTER_100NS;
}

// Opened to go when closed, with nobody else writing meanwhile: that fails
// while a running game holds the file open for its writes, however its
// process looks from here.
void remove_unless_held(const std::string& file) {
    HANDLE handle = CreateFileW(widen(file).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Fresh files of an earlier game that ended before it could take them away
// (killed in the middle of a save): only plain files, held by nobody and
// unwritten for long. A running game's are left alone.
void remove_stale_fresh_files(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(widen(path + ".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string entry = narrow(found.cFileName);
        if (!is_fresh_file_name(entry, name) || !unwritten_for_long(found.ftLastWriteTime)) continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        remove_unless_held(folder + entry);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A file made new cannot be a link; checked all the same, as a link would
// send the writes elsewhere.
bool is_plain_file(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)), handle_(INVALID_HANDLE_VALUE) {
    remove_stale_fresh_files(path_);
    for (int attempt = 0; attempt < 8; ++attempt) {
        fresh_ = fresh_name(path_);
        // Shared, delete included: a child writing to it may still hold its
        // copy of the handle for a moment when the file is renamed.
        HANDLE handle =
            CreateFileW(widen(fresh_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = handle;
            if (!is_plain_file(handle)) close_file();
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

FileReplacement::~FileReplacement() {
    close_file();
    if (!committed_ && !fresh_.empty()) DeleteFileW(widen(fresh_).c_str());
}

bool FileReplacement::ok() const { return handle_ != INVALID_HANDLE_VALUE; }

void FileReplacement::close_file() {
    if (ok()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool FileReplacement::write(std::string_view bytes) {
    while (ok() && !bytes.empty()) {
        DWORD written = 0;
        DWORD chunk = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
        if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return ok();
}

bool FileReplacement::commit() {
    if (!ok()) return false;
    bool written = FlushFileBuffers(handle_);
    close_file();
    committed_ = written && MoveFileExW(widen(fresh_).c_str(), widen(path_).c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return committed_;
}

}  // namespace qbx::platform
