// A game killed in the middle of a save leaves no temporary file behind:
// none while the new content is written, and what an older game left is
// taken away at the next save.
#include "platform/file_replacement.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
        platform::FileReplacement save("userdata.txt");
        save.write("Q0000");
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(files(), std::set<std::string>{"userdata.txt"});
    EXPECT_EQ(file("userdata.txt"), "Rc000");
}

TEST_F(FileReplacementTest, TheNextSaveTakesAwayWhatAKilledGameLeft) {
    const std::string gone = std::to_string(gone_process());
    const std::string running = std::to_string(getppid());
    const struct {
        std::string name;
        bool stays;
    } cases[] = {
        {"userdata.txt." + gone + "-0-123456.tmp", false},  // a killed game's
        {"userdata.txt." + running + "-3-42.tmp", true},   // a game still saving
        {"userdata.txt.backup.tmp", true},                  // the player's own
        {"userdata.txt." + gone + "-0.tmp", true},          // not a name the game makes
        {"data.txt." + gone + "-0-1.tmp", true},            // another file's, for its own next write
    };
    for (const auto& c : cases) write_file(c.name, "Q0000");
    ASSERT_TRUE(platform::replace_file("userdata.txt", "Rc000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exists(c.name), c.stays);
    }
    EXPECT_EQ(file("userdata.txt"), "Rc000");
}

}  // namespace
}  // namespace qbx::test
