/*
 * Plays level 4, a room of 15 by 15 cells where spike rows close in from the top and the bottom
 * turn by turn. The player starts at (7, 9), with the door at (7, 1) and the TV at (7, 11). Keys
 * cost turns, so the paths are counted to the turn: easy mode stops the walls in time, normal mode
 * gets out just before the spikes, and hard mode waits for them in the TV's column. The tests
 * check the endings, the header during play, and what is kept after leaving.
 */
#include "levels/levels.h"

#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level4Test : public LevelTest {};

// Easy mode: the TV's sum stops the walls, then left to the door (7, 1).
constexpr const char* SUM_THEN_DOOR = "1 1 3 aaaaaaaa";
// Normal mode: onto the TV, switch it on, protest, onto 怪咖, kill.
constexpr const char* KILL_HIM = "dd e 2 a k";
// Hard mode: wait on the TV until the spikes come (its quote on the way).
constexpr const char* WAIT_ON_THE_TV = "dd e xxxx";

const std::string DOOR = told("你赶紧抓住机会向大门跑去,你进入了一片黑暗中......\n");
const std::string KILL = told(
    "你开始和发表离谱言论的怪咖争论,但他坚持不听 你气愤地输入了/kill指令 "
    "趁着怪咖倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......\n");
const std::string SPIKE_WALL = told("你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......\n");
const std::string REWARD = "\n恭喜获得:[金币]x10\n";
const std::string CLOSING = "\n按任意键返回首页\n";
// The screen marks the colour at the start of every line.
const std::string DEATH = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页\n";
const std::string DEATH_IN_YELLOW = "{14}你被尖刺扎成了刺猬,通关失败\n{14}按任意键返回首页\n";

const std::string QUOTE = "电视里正在播放一段知名哲学家怪咖的名言:一加一等于三\n(提示:得数是一条关键线索)\n";
const std::string ACHIEVEMENT = "恭喜解锁成就:[数学天才!]\n";

TEST_F(Level4Test, PlaysToEveryClear) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        int cleared;  // progress.saved.chapter_one_cleared before
        // KILL_HIM takes six turns, and in normal mode the sixth is the one that kills in row 7,
        // so none is left over. Holding D with E and A with K brings it down to four.
        const char* path;
        std::string ending;
        int cleared_after;
        int coins;
        // Comes from switching on the TV and not from the clear, so the replay ends with it too,
        // though nothing is saved.
        int tv_achievement;
        std::string saved;
    } cases[] = {
        {"easy: the sum stops the walls", EASY, 3, SUM_THEN_DOOR, DOOR + REWARD + CLOSING, 4, 10, 0, code_of(10, 4)},
        {"normal: 怪咖 is killed", NORMAL, 3, KILL_HIM, KILL + REWARD + CLOSING, 4, 10, 1,
         code_of(10, 4, 0, {.math_genius = true})},
        {"hard: through the spikes in the TV's column", HARD, 3, WAIT_ON_THE_TV, SPIKE_WALL + REWARD + CLOSING, 4, 10,
         1, code_of(10, 4, 0, {.math_genius = true})},
        {"normal: holding two keys saves turns", NORMAL, 3, "d [de] 2 [ak]", KILL + REWARD + CLOSING, 4, 10, 1,
         code_of(10, 4, 0, {.math_genius = true})},
        {"a replay pays nothing and saves nothing", NORMAL, 5, KILL_HIM, KILL + CLOSING, 5, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(c.cleared, c.difficulty);
        std::string intro = c.cleared == 3 ? "." : "";
        EXPECT_TRUE(plays(play_level4, walk(intro + c.path + ".")));
        EXPECT_GBK_EQ(screen(), c.ending);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.cleared_after);
        EXPECT_EQ(progress.saved.coins, c.coins);
        EXPECT_EQ(progress.saved.achievements.math_genius, c.tv_achievement);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

// The spikes catch the player on the frame after they reach the player's
// row; one turn earlier play still goes on.
TEST_F(Level4Test, TheSpikesKill) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        // Each path dies on its last key. In normal mode three rows are covered on either side
        // after one turn and one more with each further turn, so sss meets the spikes in row 10 on
        // turn three, and xxxxxx in row 7 on turn six. The useless commands are filled up to the
        // same turn.
        const char* path;
    } cases[] = {
        {"easy: staying in row 7", EASY, "xxxxxxx"},
        {"normal: staying in row 7, one turn less", NORMAL, "xxxxxx"},
        {"hard: staying in row 7 off the TV's column", HARD, "xxxxxxx"},
        {"easy: walking up into them", EASY, "wwww"},
        {"normal: walking down into them", NORMAL, "sss"},
        {"hard: walking up into them next to the TV's column", HARD, "d www"},
        {"easy: 3 before the second 1", EASY, "1 3 3 aaaa"},
        {"easy: 1 after two 1s does not count as 3", EASY, "1 1 1 aaaa"},
        {"normal: 2 before the TV is on", NORMAL, "2 dd e a k"},
        {"normal: K beside 怪咖", NORMAL, "dd e 2 k k"},
        {"hard: the sum does nothing", HARD, "1 1 3 aaaa"},
        {"hard: the protest does nothing", HARD, "dd e 2 a k x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        fresh_attempt(4, c.difficulty);
        // Cuts off the last key, so a path has to end in a single key and not in a bracket or a
        // space.
        EXPECT_FALSE(plays(play_level4, walk(path.substr(0, path.size() - 1))));
        EXPECT_GBK_LACKS(screen(), "刺猬");
        // Enters the level anew and plays the path from its start, this time with the deadly key.
        EXPECT_TRUE(plays(play_level4, walk(path + ".")));
        EXPECT_GBK_EQ(colors(), DEATH_IN_YELLOW);
        EXPECT_EQ(progress.saved.chapter_one_cleared, 4);
        EXPECT_FALSE(exists("userdata.txt"));
    }
}

// The death is printed at once, not typed out like the stories.
TEST_F(Level4Test, TheDeathTakesNoTime) {
    fresh_attempt(4, EASY);
    EXPECT_TRUE(plays(play_level4, walk("xxxxxxx.")));
    // Level 4 is already cleared here, so no intro story is typed out and the clock has to stand
    // still up to the end.
    EXPECT_EQ(term().now_ms(), 0);
}

// Header lines as the screen shows them in bright green.
std::string green(const std::string& lines) {
    std::string marked;
    for (size_t from = 0; from < lines.size();) {
        size_t end = lines.find('\n', from) + 1;
        marked += "{10}" + lines.substr(from, end - from);
        from = end;
    }
    return marked;
}

// The header of the next frame, in its colour.
TEST_F(Level4Test, Headers) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        int achievement_before;
        const char* path;
        std::string header;
        int achievement_after;
    } cases[] = {
        {"the room, before the TV is found", NORMAL, 0, "x", "\n", 0},
        {"on the TV", NORMAL, 0, "dd", green("你发现了一台电视,按E键和电视交互\n"), 0},
        {"away from the TV once found", NORMAL, 0, "dd a", green("你发现了一台电视,按E键和电视交互\n"), 0},
        {"E away from it", NORMAL, 0, "e", "\n", 0},
        {"the first quote brings the achievement", NORMAL, 0, "dd e", green(QUOTE + ACHIEVEMENT), 1},
        {"the quote again, without it", NORMAL, 0, "dd e x", green(QUOTE), 1},
        {"the achievement won before", NORMAL, 1, "dd e", green(QUOTE), 1},
        {"hard: the TV grants it too", HARD, 0, "dd e", green(QUOTE + ACHIEVEMENT), 1},
        {"the protest", NORMAL, 0, "dd e 2",
         green("听了怪咖的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉,"
               "恨不得马上喊一声‘是2!!!!!!!!’\n"),
         1},
        {"on 怪咖", NORMAL, 0, "dd e 2 a", green("你掏出手机,却发现电视里的怪咖凭空出现了!\n"), 1},
        {"easy: the walls stopped", EASY, 0, "1 1 3", green("慢慢靠近的墙壁似乎停下了......\n"), 0},
        {"easy: the stopped walls hide the quote", EASY, 0, "1 1 3 dd e", green("慢慢靠近的墙壁似乎停下了......\n"), 0},
        {"easy: one key short of the sum", EASY, 0, "1 1 x", "\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(4, c.difficulty);
        progress.saved.achievements.math_genius = c.achievement_before;
        EXPECT_FALSE(plays(play_level4, walk(c.path)));
        // Compares only as much of the frame as the header is long. A lone newline checks one
        // character, which is enough to show that the header line is empty.
        EXPECT_GBK_EQ(colors().substr(0, c.header.size()), c.header);
        EXPECT_EQ(progress.saved.achievements.math_genius, c.achievement_after);
    }
}

TEST_F(Level4Test, SpikeRowsCoverTheRoom) {
    // Normal mode, after one turn on the TV: rows 0 to 2 and 12 to 14 are
    // spikes, the player and the TV show in between.
    fresh_attempt(4, NORMAL);
    plays(play_level4, walk("d"));
    const std::string spikes = "{8}刺刺刺刺刺刺刺刺刺刺刺刺刺刺刺\n";
    const std::string room = "{13}墙                          墙\n";
    // The empty header line comes first. Rows 3 to 6 and 8 to 11 are bare; in row 7 the door is in
    // column 1, 我 in column 10 after one step, and 电 in column 11.
    EXPECT_GBK_EQ(colors(), "\n" + spikes + spikes + spikes + room + room + room + room +
                                "{13}墙{9}门                {7}我{10}电    {13}墙\n" + room + room + room + room +
                                spikes + spikes + spikes);
}

TEST_F(Level4Test, CtrlZKeepsTheAchievement) {
    fresh_attempt(3, NORMAL);
    // Leaving gives up the clear but not what the TV granted: the achievement stays in progress,
    // while no save file is written.
    EXPECT_TRUE(plays(play_level4, walk(". dd e x [^z]")));
    EXPECT_EQ(progress.saved.achievements.math_genius, 1);
    EXPECT_EQ(progress.saved.chapter_one_cleared, 3);
    EXPECT_FALSE(exists("userdata.txt"));
}

TEST_F(Level4Test, TheIntroCountsTheStepsLeft) {
    struct Case {
        Difficulty difficulty;
        const char* steps;
    } cases[] = {{EASY, "6"}, {NORMAL, "5"}, {HARD, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        fresh_attempt(3, c.difficulty);
        // No keys are given, so play stops at the intro. Staying in row 7 kills on turn seven in
        // easy mode and on turn six in normal mode, which leaves the 6 and 5 steps told here.
        plays(play_level4, "");
        EXPECT_GBK_EQ(screen(),
                      told(std::string("你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,"
                                       "你两边的墙壁就突然向你压了过来 作为数学天才的你一下子就计算出你还有走") +
                           c.steps + "步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!\n") +
                          "\n按任意键继续游戏\n");
    }
}

}  // namespace
}  // namespace qbx::test
