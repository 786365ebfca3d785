// Files the game writes whole (the save, the version download). The new
// content goes into a fresh file beside the old one, created new (so never
// through a link or into something already there), and is renamed over it
// once complete: a link or a device in the file's place is replaced, never
// written through, and the old file stays whole until then. The fresh file
// has no name until it is complete where the system allows (Linux), and
// is held (locked, or open) while it is written. Fresh files an earlier
// game was killed before taking away are removed at the next write, once
// nobody holds them and nobody has written them for long; the folder is synced after the rename, so the new file
// survives a power loss.
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

class FileReplacement {
public:
    // Creates the fresh file; ok() says whether that worked.
    explicit FileReplacement(std::string path);
    // Takes the fresh file away again unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool ok() const;
    bool write(std::string_view bytes);
    // Puts the content on the disk and the file in the old one's place.
    bool commit();

#ifdef _WIN32
    void* handle() const { return handle_; }  // for a child's output
#else
    int fd() const { return fd_; }  // for a child's output
#endif

private:
    void close_file();
#ifndef _WIN32
    bool name_fresh_file();
#endif

    std::string path_;
    std::string fresh_;
#ifdef _WIN32
    void* handle_;
#else
    int fd_ = -1;
#endif
    bool committed_ = false;
};

// The file at path holds exactly `content` afterwards, or (false) is as it
// was.
inline bool replace_file(const std::string& path, std::string_view content) {
    FileReplacement file(path);
    return file.write(content) && file.commit();
}

}  // namespace qbx::platform
