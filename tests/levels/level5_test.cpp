/*
 * Walks the player through the dark maze of level 5 and checks the screens, saved progress and
 * coins that result. Paths are joined from short fragments, each starting on the cell where the
 * one before it ended, so changing one fragment moves everything after it. plays() is expected to
 * return true where a path reaches an ending and false where the keys run out with the level still
 * going; the frame tests rely on the second case to look at the last turn. Attempts with four
 * levels cleared see the intro first, those with five do not.
 */
#include "levels/levels.h"

#include <array>
#include <vector>

#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level5Test : public LevelTest {};

// Easy and normal: down column 1 through the walk-through wall to the
// flashlight at (8, 1), back up, and along row 1 to the key it brings out.
constexpr const char* FLASHLIGHT_AND_KEY = "sssssss wwwwwww ddddddddd";
// From (1, 10) back to (1, 7), where the way down starts.
constexpr const char* BACK_TO_COLUMN_7 = "aaa";
// Hard: from the start to (1, 7).
constexpr const char* ALONG_ROW_1 = "dddddd";
// From (1, 7) down to (4, 10), just above the monster's column.
constexpr const char* ABOVE_THE_MONSTER = "ss d s dd";
// Into the monster's column: it wakes (on hard this takes the key).
constexpr const char* WAKE = "s";
// From (4, 10) to the door with the monster asleep.
constexpr const char* QUIET_WAY = "w d w d w ddd ssss dddd www ddddd sss dd ww dd ww";
// From (5, 10) to the door with the monster on the heels: mostly on odd
// rows or columns, waiting where it would land next to the player.
constexpr const char* CHASED_WAY = "ww d w d w ddd ssss dddd ww x w dddd [ds] x ss dd ww dd ww";

const std::string DOOR = told(
    "在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 你赶紧大步迈了出去...\n");
const std::string BLAST = told(
    "你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞 恭喜该名二周目玩家获得成就:['钞'能力的力量!] "
    "已对玩家发送金币奖励\n");
const std::string CAUGHT = told("你被怪物抓住了 过关失败\n") + "\n按下任意键返回首页\n";
// Follows DOOR on a first clear and BLAST even on a replay; where the chase is won, ACHIEVEMENT
// comes after it.
const std::string REWARD = "\n恭喜获得:[金币]x10\n";
const std::string ACHIEVEMENT = "\n恭喜获得成就:[极限拉扯I] !\n";

// Both routes end on (1, 7), so the same later fragments fit either one. On easy and normal, seven
// s reach (8, 1), seven w return to (1, 1), nine d reach (1, 10) and three a come back to (1, 7).
// On hard, six d go there directly.
std::string from_row_1(Difficulty difficulty) {
    return difficulty == HARD ? std::string(ALONG_ROW_1) : std::string(FLASHLIGHT_AND_KEY) + BACK_TO_COLUMN_7;
}

// The grid is the last ten lines of a turn's screen (its header has no
// empty line after it).
std::vector<std::string> grid_of(const std::string& screen) {
    // There must be at least ten lines, or the iterator below would start before the first one.
    std::vector<std::string> lines = lines_of(screen);
    return {lines.end() - 10, lines.end()};
}

// Checks the ending's text together with what it leaves behind. A first escape through the door
// raises the cleared count to 5 and saves, while a replay by the door changes nothing. The blast
// differs from both: it pays 10 coins and sets power_of_money, but leaves the cleared count as it
// was and userdata.txt empty.
TEST_F(Level5Test, PlaysToEveryEnding) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        int cleared;       // progress.saved.chapter_one_cleared before
        int gun;           // progress.saved.purchases.energy_shotgun
        int moved_before;  // progress.saved.achievements.close_chase before
        // WAKE leaves the player on (5, 10) and the monster two steps of one row each way out of
        // reach at (8, 10). "w x" then waits on (4, 10), an even row and column where the monster
        // can land. Ctrl+S steps to (6, 10) instead: with the gun the monster is still on (8, 10)
        // when the shot goes off, without it the monster lands on the player.
        std::string path;
        std::string ending;
        int cleared_after;
        int coins;
        // In the order math_genius, close_chase, power_of_money, as the loop below compares them.
        std::array<int, 3> achievements;
        std::string saved;
        // clang-format off
    } cases[] = {
        {"easy: the monster never wakes", EASY, 4, 0, 0, from_row_1(EASY) + ABOVE_THE_MONSTER + QUIET_WAY, DOOR + REWARD,
         5, 10, {0, 0, 0}, code_of(10, 5)},
        {"easy: chased to the door", EASY, 4, 0, 0, from_row_1(EASY) + ABOVE_THE_MONSTER + WAKE + CHASED_WAY,
         DOOR + REWARD + ACHIEVEMENT, 5, 10, {0, 1, 0}, code_of(10, 5, 0, {.close_chase = true})},
        {"normal: chased to the door", NORMAL, 4, 0, 0, from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + CHASED_WAY,
         DOOR + REWARD + ACHIEVEMENT, 5, 10, {0, 1, 0}, code_of(10, 5, 0, {.close_chase = true})},
        {"hard: the key wakes the monster", HARD, 4, 0, 0, from_row_1(HARD) + ABOVE_THE_MONSTER + WAKE + CHASED_WAY,
         DOOR + REWARD + ACHIEVEMENT, 5, 10, {0, 1, 0}, code_of(10, 5, 0, {.close_chase = true})},
        {"the achievement is told again when already won", NORMAL, 4, 0, 1,
         from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + CHASED_WAY, DOOR + REWARD + ACHIEVEMENT, 5, 10, {0, 1, 0},
         code_of(10, 5, 0, {.close_chase = true})},
        {"a replay pays nothing, not even the achievement", NORMAL, 5, 0, 0,
         from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + CHASED_WAY, DOOR, 5, 0, {0, 0, 0}, ""},
        {"caught on an even row and column", NORMAL, 4, 0, 0, from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "w x", CAUGHT,
         4, 0, {0, 0, 0}, ""},
        {"Ctrl+S steps first, then the shot hits from two rows", NORMAL, 4, 1, 0,
         from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "[^s] x", BLAST + REWARD, 4, 10, {0, 0, 1}, ""},
        {"without the gun Ctrl+S only steps, onto the monster's landing", NORMAL, 4, 0, 0,
         from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "[^s]", CAUGHT, 4, 0, {0, 0, 0}, ""},
        {"the blast pays on a replay too", NORMAL, 5, 1, 0, from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "[^s] x",
         BLAST + REWARD, 5, 10, {0, 0, 1}, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(c.cleared, c.difficulty);
        progress.saved.purchases.energy_shotgun = c.gun;
        progress.saved.achievements.close_chase = c.moved_before;
        // The intro takes one key, and it appears only while level 5 is still to be cleared.
        // Without this extra key the first step of the path would be spent on it.
        std::string intro = c.cleared == 4 ? "." : "";
        // The last key answers the prompt that comes with the end of the level.
        EXPECT_TRUE(plays(play_level5, walk(intro + c.path + ".")));
        EXPECT_GBK_EQ(screen(), c.ending);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.cleared_after);
        EXPECT_EQ(progress.saved.coins, c.coins);
        const Achievements& won = progress.saved.achievements;
        EXPECT_EQ((std::array<int, 3>{won.math_genius, won.close_chase, won.power_of_money}), c.achievements);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

// The player starts on (1, 1) and sees one cell each way, so rows and columns 0 to 2 are drawn and
// the other 27 columns stay unseen. An unseen cell is two question marks because a cell is as wide
// as one Chinese character.
TEST_F(Level5Test, TheFirstFrameShowsThreeByThreeCells) {
    fresh_attempt(5, NORMAL);
    EXPECT_FALSE(plays(play_level5, ""));
    std::string unseen27;
    for (int i = 0; i < 27; ++i) unseen27 += "??";
    std::string unseen;
    for (int i = 0; i < 30; ++i) unseen += "??";
    std::string expected = "墙墙墙" + unseen27 + "\n墙我  " + unseen27 + "\n墙  墙" + unseen27 + "\n";
    // Rows 3 to 9 lie wholly out of sight.
    for (int row = 3; row < 10; ++row) expected += unseen + "\n";
    EXPECT_GBK_EQ(screen(), expected);
    EXPECT_GBK_HAS(colors(), "{10}墙{7}我  {8}??");
}

// The status line above the grid, as the last turn left the level.
TEST_F(Level5Test, TheHeaderFollowsTheFlashlightTheKeyAndTheChase) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        std::string header;  // the screen's first lines, with colours
    } cases[] = {
        {"nothing to tell at the start", NORMAL, "", "{10}墙墙墙"},
        {"the flashlight", NORMAL, "sssssss", "{13}你拾取了道具:手电筒x1,你可以看到更大范围内的物品了...\n{8}??"},
        {"the key", NORMAL, FLASHLIGHT_AND_KEY, "{6}你拾取了道具:钥匙x1\n{6}快去寻找通关的大门吧!\n{8}??"},
        {"the chase outranks the key", NORMAL, from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE,
         "{13}你发现了一只怪物,怪物也发现了你...\n{8}??"},
        {"hard: the key wakes the monster at once", HARD, from_row_1(HARD) + ABOVE_THE_MONSTER + WAKE,
         "{13}你发现了一只怪物,怪物也发现了你...\n{8}??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(5, c.difficulty);
        EXPECT_FALSE(plays(play_level5, walk(c.path)));
        // Only the start of the screen is compared. Each expected header therefore runs on into
        // the colour and first cell of the grid, which shows that no further status line stands
        // between them.
        EXPECT_GBK_EQ(colors().substr(0, c.header.size()), c.header);
    }
}

// What a cell shows on the screen after the walk.
TEST_F(Level5Test, TheDarkMazeChangesUnderThePlayer) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        // Where the player must end, which also tells whether a step was refused. In the sealed
        // row, the path goes (4, 1), (4, 3), (6, 3), (6, 4), (8, 4) and then tries three cells
        // left: normal stops on (8, 3), easy gets to (8, 1).
        Position player;
        // The cell to look at. From (8, 1) the flashlight shows (5, 4), three rows and three
        // columns away, but not (5, 5), four columns away.
        Position at;
        const char* shown;
        // clang-format off
    } cases[] = {
        {"the walk-through wall is entered", NORMAL, "ssssss", {7, 1}, {7, 1}, "我"},
        {"a real wall is not", NORMAL, "d s", {1, 2}, {1, 2}, "我"},
        {"the flashlight widens the view to three cells", NORMAL, "sssssss x", {8, 1}, {5, 4}, "墙"},
        {"but not to four", NORMAL, "sssssss x", {8, 1}, {5, 5}, "??"},
        {"the flashlight brings out the key at (1, 10)", NORMAL, "sssssss wwwwwww ddddddd", {1, 8}, {1, 10}, "钥"},
        {"normal: row 8 is sealed behind (8, 3)", NORMAL, "sss dd ss d ss aaa", {8, 3}, {8, 2}, "墙"},
        {"easy: it is not", EASY, "sss dd ss d ss aaa", {8, 1}, {8, 2}, "  "},
        {"hard: no flashlight at the end of the corridor", HARD, "sssssss", {8, 1}, {8, 1}, "我"},
        {"hard: the key lies in the monster's column", HARD, std::string(ALONG_ROW_1) + ABOVE_THE_MONSTER, {4, 10}, {5, 10},
         "钥"},
        {"walking onto the monster: it steps two cells right", NORMAL,
         from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "x s", {6, 10}, {6, 12}, "怪"},
        {"tearing through the wall in between", NORMAL, from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "x s", {6, 10}, {6, 11},
         "  "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(5, c.difficulty);
        EXPECT_FALSE(plays(play_level5, walk(c.path)));
        EXPECT_EQ(player_in(grid_of(screen())), c.player);
        EXPECT_GBK_EQ(shown_at(grid_of(screen()), c.at), c.shown);
    }
}

// Starting from (8, 10) and always stepping two cells, the monster only
// ever stands on even rows and columns.
TEST_F(Level5Test, TheMonsterNeverCatchesAPlayerOnAnOddRowOrColumn) {
    struct Case {
        const char* name;
        std::string path;  // from (5, 10), the monster awake
        Position player;
        Position monster;
    } cases[] = {
        {"odd row: it swings across the row", "", {5, 10}, {6, 10}},
        {"odd row and column", "ww d", {3, 11}, {4, 10}},
        {"odd column beside it in its row", "ww d w", {2, 11}, {2, 10}},
        {"row 1: it swings through the top border", "ww d w d w dd", {1, 14}, {2, 14}},
    };
    // The monster swings to and fro, so whether the number of waits is odd or even decides which
    // side it is seen on. In the first case wait 1 puts it on (6, 10) and wait 2 on (4, 10), so
    // wait 21 ends on (6, 10) again. An even number would break the expected positions.
    std::string waiting(21, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(5, NORMAL);
        // False means the player was still free after all the waits.
        EXPECT_FALSE(plays(play_level5, walk(from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + c.path + waiting)));
        EXPECT_EQ(player_in(grid_of(screen())), c.player);
        EXPECT_GBK_EQ(shown_at(grid_of(screen()), c.monster), "怪");
    }
    // It tore the border above row 1 open on its way.
    EXPECT_GBK_EQ(shown_at(grid_of(screen()), {0, 14}), "  ");
}

// Stops the keys right after Ctrl+S to see the frame between the shot and the ending. The player
// has stepped to (6, 10), the monster stands on (8, 10), and the seven neighbours listed are lit,
// those in border row 9 included.
TEST_F(Level5Test, TheBlastFrameLightsTheMonstersNeighbours) {
    fresh_attempt(5, NORMAL);
    progress.saved.purchases.energy_shotgun = true;
    EXPECT_FALSE(plays(play_level5, walk(from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "[^s]")));
    EXPECT_GBK_HAS(colors(), "{11}看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!\n");
    struct Cell {
        Position at;
        const char* shown;
    } cells[] = {{{7, 9}, "光"},  {{7, 10}, "光"}, {{7, 11}, "光"}, {{8, 9}, "光"}, {{8, 10}, "怪"},
                 {{8, 11}, "光"}, {{9, 9}, "光"},  {{9, 11}, "光"}, {{6, 10}, "我"}};
    for (const Cell& cell : cells) EXPECT_GBK_EQ(shown_at(grid_of(screen()), cell.at), cell.shown);
    // One more key: the matrix is blasted.
    EXPECT_TRUE(plays(play_level5, walk(from_row_1(NORMAL) + ABOVE_THE_MONSTER + WAKE + "[^s] x .")));
    std::string line;
    for (int col = 0; col < 30; ++col) line += "炸";
    std::string blasted;
    for (int row = 0; row < 10; ++row) blasted += line + "\n";
    // Searched for in the transcript, since the ending has replaced this frame on the screen by
    // the time the level returns.
    EXPECT_GBK_HAS(transcript(), blasted);
}

TEST_F(Level5Test, TheIntroIsToldOnlyBeforeTheFirstClear) {
    fresh_attempt(4, NORMAL);
    // With no keys given, the level gets no further than the intro's prompt, so the intro is the
    // whole screen.
    plays(play_level5, "");
    EXPECT_GBK_EQ(screen(),
                  told("你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
                       "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...\n") +
                      "\n按任意键继续游戏\n");
}

}  // namespace
}  // namespace qbx::test
