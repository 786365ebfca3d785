// A game killed in the middle of a save leaves no temporary file behind:
// none while the new content is written, and what an older game left is
// taken away at a later save. What a running game still holds is left
// alone, whichever PID namespace it runs in.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <set>

#include "support/test_support.h"

namespace qbx::test {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public GameTest {
protected:
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }
};

// A process id nobody has: that of a child that has ended.
pid_t gone_process() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FileReplacementTest, AKillDuringASaveLeavesNoTemporary) {
    write_file("userdata.txt", "Rc000");
    pid_t child = fork();
    if (child == 0) {
        platform::FileReplacement save((dir_ / "userdata.txt").string());
        save.write("Q0000");
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(files(), std::set<std::string>{"userdata.txt"});
    EXPECT_EQ(file("userdata.txt"), "Rc000");
}

// A file as long unwritten as one a game left an hour ago.
void age_by_an_hour(const fs::path& path) {
    const timespec hour_ago{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {hour_ago, hour_ago};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(FileReplacementTest, ALaterSaveTakesAwayOnlyWhatAKilledGameLeft) {
    // The game that made them is gone here; a game in another PID
    // namespace looks gone to this one just as well.
    const std::string gone = std::to_string(gone_process());
    const struct {
        std::string name;
        bool old;
        bool held;
        bool stays;
    } cases[] = {
        {"userdata.txt." + gone + "-0-123456.tmp", true, false, false},  // a killed game's
        {"userdata.txt." + gone + "-3-42.tmp", true, true, true},        // a running game's, long in a download
        {"userdata.txt." + gone + "-1-7.tmp", false, false, true},       // made the moment before it is held
        {"userdata.txt.backup.tmp", true, false, true},                  // the player's own
        {"userdata.txt." + gone + "-0.tmp", true, false, true},          // not a name the game makes
        {"data.txt." + gone + "-0-1.tmp", true, false, true},            // another file's, for its own next write
    };
    std::vector<int> holders;
    for (const auto& c : cases) {
        write_file(c.name, "Q0000");
        if (c.old) age_by_an_hour(dir_ / c.name);
        if (!c.held) continue;
        holders.push_back(open((dir_ / c.name).c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_EQ(flock(holders.back(), LOCK_EX), 0);
    }
    ASSERT_TRUE(platform::replace_file((dir_ / "userdata.txt").string(), "Rc000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exists(c.name), c.stays);
    }
    EXPECT_EQ(file("userdata.txt"), "Rc000");
    for (int fd : holders) close(fd);
}

}  // namespace
}  // namespace qbx::test
