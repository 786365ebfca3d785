#include "levels/first_clear.h"

#include <filesystem>

#include "levels/level_test_support.h"

namespace qbx::test {
namespace {

class FirstClearTest : public GameTest {};

// The row of 第N关.
const Level& level_number(int number) { return levels()[number - 1]; }

// Only the next level in order pays and saves; the code a chapter-one
// clear writes knows nothing of chapter two.
TEST_F(FirstClearTest, OnlyTheNextLevelInOrderPaysAndSaves) {
    struct Case {
        const char* name;
        int chapter_one, chapter_two;  // before
        int level;
        bool first;
        int chapter_one_after, chapter_two_after;
        int chapter_one_written = 0, chapter_two_written = 0;  // in the saved code, when one is written
    } cases[] = {
        {"level 1 on a fresh record", 0, 0, 1, true, 1, 0, 1, 0},
        {"the level in progress", 3, 0, 4, true, 4, 0, 4, 0},
        {"a cleared level again", 4, 0, 2, false, 4, 0},
        {"a level skipped ahead", 2, 0, 4, false, 2, 0},
        {"chapter one's code leaves chapter two out", 6, 1, 7, true, 7, 1, 7, 0},
        {"chapter two", 7, 0, 8, true, 7, 1, 7, 1},
        {"chapter two again", 7, 1, 8, false, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ / "userdata.txt");
        progress = {};
        progress.saved.coins = 10;
        progress.saved.chapter_one_cleared = c.chapter_one;
        progress.saved.chapter_two_cleared = c.chapter_two;
        const Level& level = level_number(c.level);
        FirstClear clear = first_clear(progress, folder, level);
        EXPECT_EQ(clear.first, c.first);
        EXPECT_EQ(clear.coins, c.first ? level.reward : 0);
        EXPECT_EQ(progress.saved.coins, c.first ? 10 + level.reward : 10);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.chapter_one_after);
        EXPECT_EQ(progress.saved.chapter_two_cleared, c.chapter_two_after);
        const std::string saved =
            c.first ? code_of(10 + level.reward, c.chapter_one_written, c.chapter_two_written) : "";
        EXPECT_EQ(file("userdata.txt"), saved);
        EXPECT_EQ(clear.save.written, c.first);
        EXPECT_EQ(clear.save.code, saved);
    }
}

// The bosses pay more than the levels before them.
TEST_F(FirstClearTest, EachLevelPaysItsOwnReward) {
    struct Case {
        int level;
        int coins;
    } cases[] = {{1, 10}, {6, 10}, {7, 20}, {8, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        progress = {};
        progress.saved.chapter_one_cleared = c.level <= 7 ? c.level - 1 : 7;
        EXPECT_EQ(first_clear(progress, folder, level_number(c.level)).coins, c.coins);
        EXPECT_EQ(progress.saved.coins, c.coins);
    }
}

// An achievement given with the coins is in the code that is saved.
TEST_F(FirstClearTest, TheAchievementGivenWithTheCoinsIsSaved) {
    progress.saved.chapter_one_cleared = 4;
    FirstClear clear = first_clear(progress, folder, level_number(5), &Achievements::close_chase);
    EXPECT_TRUE(clear.achievement_won);
    EXPECT_TRUE(progress.saved.achievements.close_chase);
    EXPECT_EQ(file("userdata.txt"), code_of(10, 5, 0, {.close_chase = true}));

    FirstClear again = first_clear(progress, folder, level_number(5), &Achievements::power_of_money);
    EXPECT_FALSE(again.achievement_won);
    EXPECT_FALSE(progress.saved.achievements.power_of_money);
}

TEST_F(FirstClearTest, AFailedSaveIsReportedWithItsCode) {
    std::filesystem::create_directory(dir_ / "userdata.txt");  // cannot be replaced by a file
    FirstClear clear = first_clear(progress, folder, level_number(1));
    EXPECT_TRUE(clear.first);
    EXPECT_FALSE(clear.save.written);
    EXPECT_EQ(clear.save.code, code_of(10, 1));
    EXPECT_EQ(progress.saved.chapter_one_cleared, 1);  // the clear counts all the same
}

}  // namespace
}  // namespace qbx::test
