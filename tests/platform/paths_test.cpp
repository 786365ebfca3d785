// Data files are found from any working folder: the game's folder's own
// first, then beside the program, then in the installed data folder.
#include "platform/paths.h"

#include <fstream>
#include <vector>

#include "support/test_support.h"

namespace qbx::test {
namespace {

using PathsTest = GameTest;

// Each case lays out the same relative file in some of three places under the test folder, then
// asks find_data_file for it with that folder and a program path. The answer is compared as a
// path, and the text in the files is not read.
TEST_F(PathsTest, DataFileLookupOrder) {
    // The first three values index places below, so both must keep one order; NOWHERE is 3, one
    // past its end, and must not be used as an index.
    enum Place { HERE, BESIDE, INSTALLED, NOWHERE };
    struct Case {
        const char* name;
        std::vector<Place> present;
        bool executable_known;
        Place found;
    };
    const Case cases[] = {
        {"a working folder that carries its own wins", {HERE, BESIDE, INSTALLED}, true, HERE},
        {"beside the program before the installed folder", {BESIDE, INSTALLED}, true, BESIDE},
        {"the installed folder, started elsewhere", {INSTALLED}, true, INSTALLED},
        {"nowhere: the working folder's path, which does not open", {}, true, NOWHERE},
        {"no program path: the working folder only", {BESIDE, INSTALLED}, false, NOWHERE},
    };
    const std::filesystem::path relative = "strings/notice1.qbx";
    const std::filesystem::path program = dir_ / "prefix/bin/qbx";
    const std::filesystem::path places[] = {
        dir_ / relative,
        program.parent_path() / relative,
        (program.parent_path() / QBX_DATA_FROM_BIN / relative).lexically_normal(),
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Files left from the case before would otherwise be found in places this case means to be
        // empty.
        std::filesystem::remove_all(dir_ / "strings");
        std::filesystem::remove_all(dir_ / "prefix");
        for (Place p : k.present) {
            std::filesystem::create_directories(places[p].parent_path());
            std::ofstream(places[p]) << "page";
        }
        const std::filesystem::path found = platform::find_data_file(relative, dir_, k.executable_known ? program : "");
        // Paths compare by spelling, hence lexically_normal above; with nothing found, the working
        // folder's path is still expected.
        EXPECT_EQ(found, k.found == NOWHERE ? places[HERE] : places[k.found]);
        if (k.found == NOWHERE) {
            EXPECT_FALSE(std::filesystem::exists(found));
        }
    }
}

}  // namespace
}  // namespace qbx::test
