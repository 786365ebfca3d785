// Where the system cannot tell the program's path, argv[0] is read as the
// shell found the program.
#include "platform/posix/program_location.h"

#include <fstream>
#include <string>

#include "support/test_support.h"

namespace qbx::test {
namespace {

using ProgramLocationTest = GameTest;

TEST_F(ProgramLocationTest, Argv0AgainstTheStartFolderAndPath) {
    std::filesystem::create_directories(dir_ / "empty");
    write_file("games/qbx", "");
    write_file("games/notes", "");
    std::filesystem::permissions(dir_ / "games/qbx", std::filesystem::perms::owner_all);
    const std::string games = (dir_ / "games").string();
    struct Case {
        const char* argv0;
        std::string path_variable;
        std::string found;  // relative to the start folder; "" for none
    };
    const Case cases[] = {
        {"games/qbx", "", "games/qbx"},
        {"./games/qbx", "/nonexistent", "./games/qbx"},
        {"qbx", "/nonexistent:empty:" + games, "games/qbx"},
        {"qbx", "games", "games/qbx"},
        {"qbx", "empty", ""},
        {"notes", games, ""},  // not a program
        {"games/missing", games, ""},
        {"", games, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.argv0) + " with PATH=" + k.path_variable);
        std::filesystem::path found = platform::locate_from_argv0(k.argv0, k.path_variable, dir_);
        if (k.found.empty()) {
            EXPECT_TRUE(found.empty()) << found;
        } else {
            EXPECT_TRUE(std::filesystem::equivalent(found, dir_ / k.found)) << found;
        }
    }
}

}  // namespace
}  // namespace qbx::test
