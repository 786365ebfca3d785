// Programs the game starts begin as from a shell, whatever the game itself
// keeps blocked while it plays, and a stop of the program the game waits
// for is one the game follows.
#include "platform/posix/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qbx::platform {
namespace {

#ifdef __linux__
TEST(Process, AStartedProgramHasNoSignalBlocked) {
    sigset_t stops, previous;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    const auto path = std::filesystem::temp_directory_path() / ("qbx_mask_" + std::to_string(getpid()));
    int status = run_into_file({"grep", "SigBlk", "/proc/self/status"}, path.string(), [] {});
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    std::stringstream mask;
    mask << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(mask.str(), "SigBlk:\t0000000000000000\n");
}
#endif

// A stop of the program (Ctrl+Z in the shell stops the whole process
// group) is handed to the game once, and the program goes on to its end.
TEST(Process, AStoppedProgramIsFollowedThenContinued) {
    const auto path = std::filesystem::temp_directory_path() / ("qbx_stopped_" + std::to_string(getpid()));
    int follows = 0;
    int status = run_into_file({"sh", "-c", "kill -STOP $$; echo went on"}, path.string(), [&] { ++follows; });
    std::stringstream output;
    output << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(follows, 1);
    EXPECT_EQ(output.str(), "went on\n");
}

}  // namespace
}  // namespace qbx::platform
