#include <filesystem>

#include "progress/progress.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class FirstClearTest : public GameTest {};

// Only the next level in order pays and saves; the code a chapter-one
// clear writes knows nothing of chapter two.
TEST_F(FirstClearTest, OnlyTheNextLevelInOrderPaysAndSaves) {
    struct Case {
        const char* name;
        int chapter_one, chapter_two;  // before
        int level;
        bool first;
        int chapter_one_after, chapter_two_after;
        const char* saved;  // the save file afterwards ("" when none was written)
    } cases[] = {
        {"level 1 on a fresh record", 0, 0, 1, true, 1, 0, "Ea000"},
        {"the level in progress", 3, 0, 4, true, 4, 0, "Ed000"},
        {"a cleared level again", 4, 0, 2, false, 4, 0, ""},
        {"a level skipped ahead", 2, 0, 4, false, 2, 0, ""},
        {"chapter one's code leaves chapter two out", 6, 1, 7, true, 7, 1, "Eg000"},
        {"chapter two", 7, 0, 8, true, 7, 1, "Eg00a"},
        {"chapter two again", 7, 1, 8, false, 7, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ / "userdata.txt");
        progress = {};
        progress.saved.coins = 10;
        progress.saved.chapter_one_cleared = c.chapter_one;
        progress.saved.chapter_two_cleared = c.chapter_two;
        FirstClear clear = first_clear(progress, c.level, 10);
        EXPECT_EQ(clear.first, c.first);
        EXPECT_EQ(clear.coins, c.first ? 10 : 0);
        EXPECT_EQ(progress.saved.coins, c.first ? 20 : 10);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.chapter_one_after);
        EXPECT_EQ(progress.saved.chapter_two_cleared, c.chapter_two_after);
        EXPECT_EQ(file("userdata.txt"), c.saved);
        EXPECT_EQ(clear.save.written, c.first);
        EXPECT_EQ(clear.save.code, c.saved);
    }
}

// An achievement given with the coins is in the code that is saved.
TEST_F(FirstClearTest, TheAchievementGivenWithTheCoinsIsSaved) {
    progress.saved.chapter_one_cleared = 4;
    FirstClear clear = first_clear(progress, 5, 10, &Achievements::close_chase);
    EXPECT_TRUE(clear.achievement_won);
    EXPECT_TRUE(progress.saved.achievements.close_chase);
    EXPECT_EQ(file("userdata.txt"), "We200");

    FirstClear again = first_clear(progress, 5, 10, &Achievements::power_of_money);
    EXPECT_FALSE(again.achievement_won);
    EXPECT_FALSE(progress.saved.achievements.power_of_money);
}

TEST_F(FirstClearTest, AFailedSaveIsReportedWithItsCode) {
    std::filesystem::create_directory(dir_ / "userdata.txt");  // cannot be replaced by a file
    FirstClear clear = first_clear(progress, 1, 10);
    EXPECT_TRUE(clear.first);
    EXPECT_FALSE(clear.save.written);
    EXPECT_EQ(clear.save.code, "Wa000");
    EXPECT_EQ(progress.saved.chapter_one_cleared, 1);  // the clear counts all the same
}

}  // namespace
}  // namespace qbx::test
