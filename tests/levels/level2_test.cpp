/*
 * Plays level 2 through its three tasks, where breaking the rule on the screen can kill, do
 * nothing or win, depending on the difficulty. A full path first brings the player to (9, 1),
 * where task 2 starts, then types a letter command to reach task 3 on the right side, and last
 * tries the hole or the door there. Endings are checked with the progress and the save file, rules
 * that let play go on by the header and the player's place.
 */
#include "levels/levels.h"

#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level2Test : public LevelTest {};

// Normal and hard mode: down column 1 through the off-colour walls to
// (9, 1), where the hollow walls story moves the task on.
constexpr const char* THROUGH_HOLLOW_WALLS = "ssssssss .";
// Easy mode: the phantom block above the start.
constexpr const char* PHANTOM = "w .";
// T keeps the row and changes the column: (9, 1) becomes (9, 10), and (7, 1) becomes (7, 10). Hard
// mode refuses it.
constexpr const char* TELEPORT = "t .";
// Hard mode's way to task 3, which also puts the player at (9, 10). A K or an L too many spoils
// it.
constexpr const char* KILL = "k i l l .";

const std::string HOLE = told("你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!\n");
const std::string HARD_CLEAR = told(
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以斐洛不能理解的角度在矩阵中咕噜回旋 你赶紧跑了出去 已解锁第三关:我的密码!\n"
    "\n通关成功,按任意键回到首页\n");
const std::string SPIKES = told(
    "你试图打破规则向左走,你认为规则很菜, 却忘记了在奇葩闯关记v2.5.0里的惨痛经历 你被突然出现的尖刺扎成了刺猬 "
    "过关失败\n\n按任意键回到首页\n");
const std::string SPRING = told(
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败\n\n按任意键回到首页\n");
// The same S from (9, 10) fails in easy and normal mode and clears the level in hard mode, with
// HARD_CLEAR.
const std::string BOUNCY_DOOR = told(
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 你以斐洛不能理解的角度在矩阵中咕噜回旋 "
    "过关失败\n\n按任意键回到首页\n");
const std::string REWARD = "\n恭喜获得:[金币]x10\n";

TEST_F(Level2Test, PlaysToEveryEnding) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        std::string ending;
        int cleared_after;
        std::string saved;
    } cases[] = {
        {"easy: phantom block, tp, the hole", EASY, std::string(PHANTOM) + TELEPORT + "d", HOLE + REWARD, 2,
         code_of(10, 2)},
        {"normal: hollow walls, tp, the hole", NORMAL, std::string(THROUGH_HOLLOW_WALLS) + TELEPORT + "d",
         HOLE + REWARD, 2, code_of(10, 2)},
        {"hard: hollow walls, kill, the door", HARD, std::string(THROUGH_HOLLOW_WALLS) + KILL + "s .",
         HARD_CLEAR + REWARD, 2, code_of(10, 2)},
        {"A in task 1, against the wall", NORMAL, "a", SPIKES, 1, ""},
        {"D in task 2", NORMAL, std::string(THROUGH_HOLLOW_WALLS) + "d", SPRING, 1, ""},
        {"easy: the door in task 3", EASY, std::string(PHANTOM) + TELEPORT + "s", BOUNCY_DOOR, 1, ""},
        {"normal: the door in task 3", NORMAL, std::string(THROUGH_HOLLOW_WALLS) + TELEPORT + "s", BOUNCY_DOOR, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(1, c.difficulty);
        // The first dot answers the intro, the last one the ending. The hard path ends in a dot of
        // its own because that clear waits twice.
        EXPECT_TRUE(plays(play_level2, walk(". " + c.path + ".")));
        EXPECT_GBK_EQ(screen(), c.ending);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.cleared_after);
        EXPECT_EQ(progress.saved.coins, c.cleared_after == 2 ? 10 : 0);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

TEST_F(Level2Test, TheHardClearWaitsTwice) {
    fresh_attempt(1, HARD);
    // One key short, so the level still waits at its second prompt; the clear is counted before
    // that key comes.
    EXPECT_FALSE(plays(play_level2, walk(std::string(". ") + THROUGH_HOLLOW_WALLS + KILL + "s .")));
    EXPECT_EQ(progress.saved.chapter_one_cleared, 2);
    // A replay waits twice as well, without a reward in between.
    fresh_attempt(2, HARD);
    EXPECT_TRUE(plays(play_level2, walk(std::string(THROUGH_HOLLOW_WALLS) + KILL + "s ..")));
    EXPECT_GBK_EQ(screen(), HARD_CLEAR);
}

// Where the rules leave the player, read from the next turn's screen.
TEST_F(Level2Test, RulesInsteadOfMoves) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        const char* header;  // with the colour it is shown in
        // In the case with aaw, two steps left lead from (9, 10) to (9, 8), and W changes nothing
        // there.
        Position player;
        // clang-format off
    } cases[] = {
        {"easy: the phantom block seals the way back", EASY, std::string(PHANTOM) + "w", "{13}任务2:不要向右走!", {9, 1}},
        {"easy: S in task 2 bumps", EASY, std::string(PHANTOM) + "s . x", "{13}任务2:不要向右走!", {9, 1}},
        {"normal: W at the start is a painted wall", NORMAL, "w . x", "{13}任务1:不要向左走!", {1, 1}},
        {"normal: A in task 2 bumps", NORMAL, std::string(THROUGH_HOLLOW_WALLS) + "a . x", "{13}任务2:不要向右走!", {9, 1}},
        {"normal: back up column 1, then tp from row 7", NORMAL, std::string(THROUGH_HOLLOW_WALLS) + "ww" + TELEPORT,
         "{13}任务3:不要进门!", {7, 10}},
        {"normal: task 3 moves as usual", NORMAL, std::string(THROUGH_HOLLOW_WALLS) + TELEPORT + "aaw", "{13}任务3:不要进门!",
         {9, 8}},
        {"hard: tp is refused", HARD, std::string(THROUGH_HOLLOW_WALLS) + TELEPORT, "{13}任务2:不要向右走!", {9, 1}},
        {"hard: K twice spoils the kill command", HARD, std::string(THROUGH_HOLLOW_WALLS) + "k k i l l",
         "{13}任务2:不要向右走!", {9, 1}},
        {"hard: L three times spoils it too", HARD, std::string(THROUGH_HOLLOW_WALLS) + "l l l k i",
         "{13}任务2:不要向右走!", {9, 1}},
        {"hard: the door rule in red, the hole is a wall", HARD, std::string(THROUGH_HOLLOW_WALLS) + KILL + "d",
         "{4}任务3:不要进门!", {9, 10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(2, c.difficulty);
        // Level 2 is already cleared here, so no intro comes and the paths need no dot in front.
        EXPECT_FALSE(plays(play_level2, walk(c.path)));
        EXPECT_GBK_HAS(colors(), std::string(c.header) + "\n\n");
        EXPECT_EQ(player_on(screen()), c.player);
    }
}

TEST_F(Level2Test, AFreshEntryForgetsTheLetters) {
    fresh_attempt(1, HARD);
    EXPECT_TRUE(plays(play_level2, walk(std::string(". ") + THROUGH_HOLLOW_WALLS + "k k [^z]")));
    // If the two Ks of the attempt before still counted, KILL would be spoiled as in the k k i l l
    // case. The red header shows that it was taken.
    EXPECT_FALSE(plays(play_level2, walk(std::string(". ") + THROUGH_HOLLOW_WALLS + KILL)));
    EXPECT_GBK_HAS(colors(), "{4}任务3:不要进门!\n\n");
}

TEST_F(Level2Test, TheIntroPromptStandsBetweenEmptyLines) {
    fresh_attempt(1, NORMAL);
    // With no keys at all, play stops at the intro's wait and the screen holds nothing else.
    plays(play_level2, "");
    EXPECT_GBK_EQ(
        screen(),
        told("你的头上出现了一个提示:千万别手欠! 你瞬间回想起在一款名为奇葩闯关记v2.5.0的游戏里的惨痛经历...... "
             "好在你积攒了足够的经验,继续努力吧!\n") +
            "\n按任意键继续游戏\n\n");
}

}  // namespace
}  // namespace qbx::test
