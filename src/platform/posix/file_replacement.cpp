#include "platform/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/posix/write_fully.h"

namespace qbx::platform {
namespace {

// Unique within the folder as long as nobody guesses it; O_EXCL makes a
// guessed one fail instead of being used, and the next name is tried.
std::string fresh_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return path + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(t.tv_nsec) + ".tmp";
}

}  // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        fresh_ = fresh_name(path_);
        fd_ = ::open(fresh_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) return;
    }
}

FileReplacement::~FileReplacement() {
    close_file();
    if (!committed_ && !fresh_.empty()) ::unlink(fresh_.c_str());
}

bool FileReplacement::ok() const { return fd_ >= 0; }

void FileReplacement::close_file() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FileReplacement::write(std::string_view bytes) { return ok() && write_fully(fd_, bytes); }

bool FileReplacement::commit() {
    if (!ok()) return false;
    bool written = ::fsync(fd_) == 0;
    written = ::close(fd_) == 0 && written;
    fd_ = -1;
    committed_ = written && std::rename(fresh_.c_str(), path_.c_str()) == 0;
    return committed_;
}

}  // namespace qbx::platform
