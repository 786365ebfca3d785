// The save file (write_save_file, and save(), which writes through it).
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "progress/save_code.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class SaveFileTest : public GameTest {
protected:
    std::size_t files_in_folder() const {
        auto entries = std::filesystem::directory_iterator(dir_);
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    }
};

// Files this process writes stop growing at `bytes`, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, signal_);
    }

private:
    rlimit previous_;
    void (*signal_)(int);
};

TEST_F(SaveFileTest, SaveFileHoldsOneCodeWithoutLineEnd) {
    ASSERT_TRUE(write_save_file(folder, "Rc000"));
    ASSERT_TRUE(write_save_file(folder, "Q0000"));
    EXPECT_EQ(file("userdata.txt"), "Q0000");
    EXPECT_EQ(files_in_folder(), 1u);  // no temporary file left
}

TEST_F(SaveFileTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(write_save_file(folder, "Rc000"));
    SaveResult result;
    {
        FileSizeLimit disk_full(3);  // the new code is cut short
        result = save(folder, {});
    }
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.code, "Q0000");
    EXPECT_EQ(file("userdata.txt"), "Rc000");
    EXPECT_EQ(files_in_folder(), 1u);
}

// A link where an older game kept its temporary file (or anything else in
// the folder) is never written through.
TEST_F(SaveFileTest, SavingNeverWritesThroughALink) {
    write_file("victim.txt", "precious");
    std::filesystem::create_symlink(dir_ / "victim.txt", dir_ / "userdata.txt.tmp");
    ASSERT_TRUE(write_save_file(folder, "Q0000"));
    EXPECT_EQ(file("victim.txt"), "precious");
    EXPECT_EQ(file("userdata.txt"), "Q0000");
}

// A link in the save's own place is replaced by the save, as the README
// says: the file it pointed to stays as it was.
TEST_F(SaveFileTest, ALinkInTheSavesPlaceBecomesThePlainSave) {
    write_file("elsewhere.txt", "Rc000");
    std::filesystem::create_symlink(dir_ / "elsewhere.txt", dir_ / "userdata.txt");
    ASSERT_TRUE(write_save_file(folder, "Q0000"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "userdata.txt"));
    EXPECT_EQ(file("userdata.txt"), "Q0000");
    EXPECT_EQ(file("elsewhere.txt"), "Rc000");
}

}  // namespace
}  // namespace qbx::test
