// Files from outside are read only when they are regular files: anything
// else in their place (a FIFO that nobody writes, a device, a folder) is
// "not there", and never makes the game wait.
#include "platform/file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "hub/hub_test.h"
#include "hub/notice_board.h"

namespace qbx::test {
namespace {

namespace fs = std::filesystem;

class FileStartTest : public HubTest {
protected:
    // Runs `read` on its own thread. A read that hangs in the open of a
    // FIFO is let go by opening the FIFO for writing, and fails the test.
    std::string read_without_hanging(const fs::path& path, std::function<std::string()> read) {
        auto result = std::async(std::launch::async, std::move(read));
        if (result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << path << ": the read waits for a writer";
            int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        return result.get();
    }
};

TEST_F(FileStartTest, OnlyARegularFileIsRead) {
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "device");
    write_file("file", "4.0\n");
    fs::create_symlink(dir_ / "file", dir_ / "link");
    const struct {
        const char* name;
        std::string read;
    } cases[] = {
        {"file", "4.0\n"}, {"link", "4.0\n"},  // a link the player made to a file is followed
        {"fifo", ""},      {"device", ""},    {"folder", ""}, {"missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / c.name;
        EXPECT_EQ(read_without_hanging(path, [&] { return platform::read_file_start(path, 64); }), c.read);
    }
}

// The notice board opens with FIFOs for its pages: empty pages.
TEST_F(FileStartTest, NoticePagesThatAreFifosAreEmpty) {
    fs::create_directory(dir_ / "strings");
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        const fs::path path = dir_ / "strings" / ("notice" + std::to_string(page) + ".qbx");
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_EQ(read_without_hanging(path, [&] { return read_notice_file(folder, page); }), "");
    }
}

}  // namespace
}  // namespace qbx::test
