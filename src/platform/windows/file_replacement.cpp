#include "platform/file_replacement.h"

#include <windows.h>

#include <atomic>

#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// Unique within the folder as long as nobody guesses it; CREATE_NEW makes a
// guessed one fail instead of being used, and the next name is tried.
std::string fresh_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(GetTickCount64()) + ".tmp";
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
    for (int attempt = 0; attempt < 8; ++attempt) {
        fresh_ = fresh_name(path_);
        // Shared, delete included: a child writing to it may still hold its
        // copy of the handle for a moment when the file is renamed.
        HANDLE handle = CreateFileW(widen(fresh_).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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
