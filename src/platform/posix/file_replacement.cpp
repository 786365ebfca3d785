#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// A fresh file is locked while its game uses it, from before it has a name
// until after it has taken the old file's place: a lock is seen alike from
// every process on the machine, whatever PID namespace (container, sandbox)
// either game runs in, where a process id may name nobody or someone else.
// A look at someone else's takes a shared lock, which needs no write access
// where locks go to a server.
bool lock(int fd, int kind = LOCK_EX) { return ::flock(fd, kind | LOCK_NB) == 0; }

// Where the system has no locks for the folder, age alone tells: far more
// than any save or download takes, so only a file nobody has written for
// that long is taken for a dead game's.
constexpr time_t STALE_AFTER_S = 10 * 60;

// A fresh file an earlier game left behind (killed in the middle of a
// save): a plain file of this user, unlocked and written to by nobody for
// long.
void remove_if_stale(const std::string& file) {
    struct stat named;
    if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid() ||
        std::time(nullptr) - named.st_mtime < STALE_AFTER_S)
        return;
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened;
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    if (same && (lock(fd, LOCK_SH) || errno != EWOULDBLOCK)) ::unlink(file.c_str());
    ::close(fd);
}

void remove_stale_fresh_files(const std::string& path) {
    const std::string folder = folder_of(path);
    const std::string name = name_of(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir))
        if (is_fresh_file_name(entry->d_name, name)) remove_if_stale(folder + "/" + entry->d_name);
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
    if (fd_ >= 0) {
        lock(fd_);
        return;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        fresh_ = fresh_name(path_);
        fd_ = ::open(fresh_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) lock(fd_);  // just made: too young for any cleanup until then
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

// The file is closed, and so its lock let go, only once it is in place.
bool FileReplacement::commit() {
    if (!ok()) return false;
    const bool written = ::fsync(fd_) == 0 && name_fresh_file();
    committed_ = written && std::rename(fresh_.c_str(), path_.c_str()) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (committed_) sync_folder(path_);
    return committed_ && closed;
}

}  // namespace qbx::platform
