// The folder of the game's files: every file the game reads or writes is
// found through it, and by default the names are the bare ones the game
// always used (the folder it was started in).
#include "platform/save_folder.h"

#include "support/test_support.h"

namespace qbx::test {
namespace {

using SaveFolderTest = GameTest;

TEST_F(SaveFolderTest, TheStartFolderKeepsTheBareNames) {
    const platform::SaveFolder start;
    for (const char* name : {"userdata.txt", "data.txt", "strings/notice1.qbx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(start.path_of(name), std::filesystem::path(name));
    }
}

TEST_F(SaveFolderTest, FilesAreWrittenAndReadInTheFolderOnly) {
    ASSERT_TRUE(folder.replace("userdata.txt", "Rc000"));
    EXPECT_EQ(file("userdata.txt"), "Rc000");
    EXPECT_FALSE(std::filesystem::exists("userdata.txt"));  // nothing in the working folder
    EXPECT_EQ(folder.read_start("userdata.txt", 3), "Rc0");
    EXPECT_EQ(folder.read_start("missing.txt", 3), "");
    write_file("strings/notice1.qbx", "page");
    EXPECT_EQ(folder.read_data_start("strings/notice1.qbx", 64), "page");
}

}  // namespace
}  // namespace qbx::test
