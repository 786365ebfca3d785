#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/fresh_file_name.h"
#include "platform/posix/write_fully.h"

namespace qbx::platform {
namespace {

// The process id in the name tells whose it is.
std::string fresh_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return fresh_file_name(path, getpid(), counter++, static_cast<unsigned long long>(t.tv_nsec));
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fresh files of an earlier game that ended before it could take them away
// (killed in the middle of a save): those of processes that are gone, and
// only plain files of this user. A running game's are left alone.
void remove_stale_fresh_files(const std::string& path) {
    const std::string folder = folder_of(path);
    const std::string name = name_of(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        long long maker = fresh_file_maker(entry->d_name, name);
        if (maker == 0 || maker == getpid() || ::kill(static_cast<pid_t>(maker), 0) == 0 || errno != ESRCH) continue;
        const std::string stale = folder + "/" + entry->d_name;
        struct stat status;
        if (::lstat(stale.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid())
            ::unlink(stale.c_str());
    }
    ::closedir(dir);
}

// After a rename the new name is on the disk only once the folder is.
void sync_folder(const std::string& path) {
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

#if defined(__linux__) && defined(O_TMPFILE)
// Linux makes a file with no name in the folder, named only once complete
// (by its /proc/self/fd link): a kill before then leaves nothing behind.
int open_nameless(const std::string& path) {
    if (::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool give_name(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
#else
int open_nameless(const std::string&) { return -1; }
bool give_name(int, const std::string&) { return false; }
#endif

}  // namespace

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {
    remove_stale_fresh_files(path_);
    fd_ = open_nameless(path_);
    if (fd_ >= 0) return;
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

// A nameless file gets a fresh name just before the rename, so that only
// the moment between the two could leave one behind (for the next save to
// take away).
bool FileReplacement::name_fresh_file() {
    if (!fresh_.empty()) return true;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = fresh_name(path_);
        if (give_name(fd_, name)) {
            fresh_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool FileReplacement::commit() {
    if (!ok()) return false;
    bool written = ::fsync(fd_) == 0 && name_fresh_file();
    written = ::close(fd_) == 0 && written;
    fd_ = -1;
    committed_ = written && std::rename(fresh_.c_str(), path_.c_str()) == 0;
    if (committed_) sync_folder(path_);
    return committed_;
}

}  // namespace qbx::platform
