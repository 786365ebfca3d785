#include "platform/posix/process.h"

#include "platform/curl_options.h"
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <signal.h>

extern char** environ;

namespace qbx::platform {
namespace {

std::vector<char*> c_argv(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const auto& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Spawns argv with stdin from /dev/null, stdout to out_fd and stderr to
// /dev/null. Returns the child's pid or -1.
pid_t spawn(const std::vector<std::string>& argv, int out_fd, bool new_session) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A browser outlives the game and must not get the terminal's signals.
    if (new_session) posix_spawnattr_setpgroup(&attr, 0);
    // The game keeps stops blocked while it plays; the program it starts
    // begins with no signal blocked, as from a shell.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | (new_session ? POSIX_SPAWN_SETPGROUP : 0));

    pid_t pid = -1;
    auto args = c_argv(argv);
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

// A stop that reaches the program (one to the whole process group, as a
// shell's Ctrl+Z sends) is the game's as well: the game follows it, and
// once the game goes on, so does the program, however it was continued.
int wait_following_stops(pid_t pid, const std::function<void()>& follow_stop) {
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (!WIFSTOPPED(status)) break;
        follow_stop();
        kill(pid, SIGCONT);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool start_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Double fork so the browser launcher is never left as a zombie.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        pid_t pid = spawn(argv, -1, true);
        _exit(pid > 0 ? 0 : 127);
    }
    return wait_for(middle) == 0;
}

int run_into_file(const std::vector<std::string>& argv, const std::string& path,
                  const std::function<void()>& follow_stop) {
    FileReplacement output(path);
    if (!output.ok() || argv.empty()) return -1;
    pid_t pid = spawn(argv, output.fd(), false);
    int status = pid > 0 ? wait_following_stops(pid, follow_stop) : -1;
    if (status != 0) return status;
    return output.commit() ? 0 : -1;
}

void download_with_curl(const std::string& url, const std::string& path, const std::function<void()>& follow_stop) {
    // Whatever a failed transfer wrote is not a version file.
    std::vector<std::string> argv = {"curl"};
    for (const std::string& option : curl_options()) argv.push_back(option);
    argv.push_back(url);
    if (run_into_file(argv, path, follow_stop) != 0) replace_file(path, "");
}

}  // namespace qbx::platform
