/*
 * Plays level 3 up to the lock at (10, 1), where a typed three-digit code decides between the
 * clear and the fall. Easy mode gets there by way of the good candy, normal and hard mode by
 * pressing against the wall at (1, 4) until it opens. Hard mode draws the presses and the flowers
 * at random, so the tests seed the generator and repeat the draws to know the path and the code.
 * Moves go through walk, while the code is added behind them as a session line.
 */
#include "levels/levels.h"

#include "console/console.h"
#include "console/input.h"
#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level3Test : public LevelTest {};

// Easy mode: the good candy below the start (the stone shows up), then on
// to the flowers.
constexpr const char* EASY_TO_FLOWERS = "ss . s dd s ddd s dddd";
// Normal and hard mode: to (1, 3), which arms the press counter; the D
// presses against (1, 4) come in between.
constexpr const char* TO_PRESS_SPOT = "dd";
// The last press already stands in (1, 4), so ddd ends at (1, 7). From there it goes by (3, 7),
// (3, 3), (5, 3), (5, 6) and (6, 6) to the flowers at (6, 10).
constexpr const char* OPENED_WALL_TO_FLOWERS = "ddd ss aaaa ss ddd s dddd";
// From the flowers round to the stone or monster at (10, 1).
constexpr const char* FLOWERS_TO_LOCK = "ss aa s aaaaaa s a";

std::string presses(int count) { return std::string(count, 'd'); }

// press_target has to be the exact count for the mode, because the last press is also the step
// into (1, 4). With another count the pieces after it would start from the wrong cell.
std::string normal_to_lock(int press_target) {
    return std::string(TO_PRESS_SPOT) + presses(press_target) + OPENED_WALL_TO_FLOWERS + FLOWERS_TO_LOCK;
}

const std::string CLEAR = told(
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 难道......你已经回到家了吗?\n");
const std::string REWARD = "\n恭喜获得:[金币]x10\n";
const std::string CLOSING = "\n按任意键返回首页\n";
// Has to stay above WRONG_CODE, POISON and FALSE_DOOR: strings at namespace scope are built in the
// order of their definitions, and those three append this one.
const std::string FAILED = "\n过关失败,按任意键返回主页\n";
const std::string WRONG_CODE =
    told("你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去\n") + FAILED;
const std::string POISON =
    told(
        "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 你一口吞下了糖果,不久就腹痛难忍,口吐白沫 "
        "你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!\n") +
    FAILED;
const std::string FALSE_DOOR =
    told(
        "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 出于好奇,你往里面看去, "
        "你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去\n") +
    FAILED;

// The hard-mode draws for a seed: the flower count first, then the presses.
struct Draws {
    int flowers;
    int presses;
};
// Braces are evaluated from left to right, so the first number goes to flowers and the second to
// presses, each from 1 to 9. The level has to draw in the same order, or the hard paths and codes
// no longer fit.
Draws draws_for(unsigned seed) {
    Random random(seed);
    return {random.next() % 9 + 1, random.next() % 9 + 1};
}

TEST_F(Level3Test, PlaysToEveryEnding) {
    constexpr unsigned SEED = 2024;
    Draws hard = draws_for(SEED);
    ASSERT_FALSE(hard.presses == 3 && hard.flowers == 7);  // 137 must be wrong in hard mode
    // The 1 leads, then come the presses and the flowers: 4 presses and 9 flowers would give 100 +
    // 40 + 9 = 149.
    std::string hard_code = std::to_string(100 + hard.presses * 10 + hard.flowers);
    std::string easy_to_lock = std::string(EASY_TO_FLOWERS) + FLOWERS_TO_LOCK;

    struct Case {
        const char* name;
        Difficulty difficulty;
        int cleared;  // progress.saved.chapter_one_cleared before
        std::string path;
        std::string typed;  // the code entry's session line, if it is reached
        std::string ending;
        int cleared_after;
        std::string saved;
    } cases[] = {
        {"easy: candy, flowers, stone", EASY, 2, easy_to_lock, "line 137\n", CLEAR + REWARD + CLOSING, 3,
         code_of(10, 3)},
        {"normal: seven presses, flowers, monster", NORMAL, 2, normal_to_lock(7), "line 713\n",
         CLEAR + REWARD + CLOSING, 3, code_of(10, 3)},
        {"hard: the drawn presses and flowers", HARD, 2, normal_to_lock(hard.presses), "line " + hard_code + "\n",
         CLEAR + REWARD + CLOSING, 3, code_of(10, 3)},
        {"a replay pays nothing", EASY, 5, easy_to_lock, "line 371\n", CLEAR + CLOSING, 5, ""},
        {"a wrong code", NORMAL, 2, normal_to_lock(7), "line 999\n", WRONG_CODE, 2, ""},
        {"hard: the easy digits are wrong", HARD, 2, normal_to_lock(hard.presses), "line 137\n", WRONG_CODE, 2, ""},
        {"normal: the candy in reach is poisoned", NORMAL, 2, "ss", "", POISON, 2, ""},
        {"easy: the second candy is poisoned", EASY, 2, "ss . s dd s d sss", "", POISON, 2, ""},
        {"the door at the top right", EASY, 2, std::string(EASY_TO_FLOWERS) + "wwwww", "", FALSE_DOOR, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(c.cleared, c.difficulty);
        // Seeded just before play, so that the level draws the same two numbers as
        // draws_for(SEED).
        random.seed(SEED);
        std::string intro = c.cleared == 2 ? "." : "";
        EXPECT_TRUE(plays(play_level3, walk(intro + c.path) + c.typed + walk(".")));
        EXPECT_GBK_EQ(screen(), c.ending);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.cleared_after);
        EXPECT_EQ(progress.saved.coins, c.cleared_after == 3 ? 10 : 0);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

TEST_F(Level3Test, TheCodeIsOneWholeNumber) {
    struct Case {
        const char* name;
        const char* typed;  // session lines
        bool right;
    } cases[] = {
        {"the digits in another order", "line 317\n", true},
        {"a leading plus and zeros", "line +000731\n", true},
        {"letters after the number do not count", "line 173abc\n", true},
        {"a negative number", "line -137\n", false},
        {"a digit twice", "line 133\n", false},
        {"four digits", "line 1370\n", false},
        {"letters", "line abc\n", false},
        {"past the largest number", "line 99999999999\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(5, EASY);
        std::string path = std::string(EASY_TO_FLOWERS) + FLOWERS_TO_LOCK;
        EXPECT_TRUE(plays(play_level3, walk(path) + c.typed + "key enter\nline later\n"));
        EXPECT_GBK_EQ(screen(), c.right ? CLEAR + CLOSING : WRONG_CODE);
        // What the player types later reaches the next screen that reads.
        std::string word;
        // The code entry has to use up its whole line: after 173abc the next word is later, not
        // the abc left over.
        EXPECT_TRUE(console().input.read_word(word));
        EXPECT_EQ(word, "later");
    }
}

TEST_F(Level3Test, EndOfInputIsAWrongCode) {
    fresh_attempt(5, EASY);
    // The end of input stands where the code line would be; the enter key after it still answers
    // the closing prompt.
    EXPECT_TRUE(plays(play_level3, walk(std::string(EASY_TO_FLOWERS) + FLOWERS_TO_LOCK) + "eof\nkey enter\n"));
    EXPECT_GBK_EQ(screen(), WRONG_CODE);
}

// The cursor is shown exactly while the code is typed.
class CursorWatch : public platform::VirtualTerminal {
public:
    using VirtualTerminal::VirtualTerminal;
    // Notes the cursor at the moment the level asks for the line, then reads as the base class
    // does.
    bool read_line(std::string& line) override {
        shown_while_typing = cursor_visible();
        return VirtualTerminal::read_line(line);
    }
    bool shown_while_typing = false;
};

TEST_F(Level3Test, TheCursorShowsOnlyForTheCode) {
    fresh_attempt(5, EASY);
    CursorWatch t(walk(std::string(EASY_TO_FLOWERS) + FLOWERS_TO_LOCK) + "line 137\nkey enter\n");
    Console watched(t);
    // Hidden beforehand, so a cursor seen during typing was shown by the level, which also has to
    // hide it again.
    t.set_cursor_visible(false);
    play_level3({watched, progress, random, folder});
    EXPECT_TRUE(t.shown_while_typing);
    EXPECT_FALSE(t.cursor_visible());
    EXPECT_GBK_HAS(
        t.transcript(),
        told("你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 请输入密码\n") +
            "137\n");
}

TEST_F(Level3Test, PressesCountOnlyOnceArmed) {
    struct Case {
        const char* name;
        std::string path;
        Position player;
        bool monster;
    } cases[] = {
        {"the arriving press does not count", std::string(TO_PRESS_SPOT) + presses(6), {1, 3}, false},
        {"the seventh press opens the wall and steps in", std::string(TO_PRESS_SPOT) + presses(7), {1, 4}, true},
        {"presses against a wall before arming do not count", "s ddd w dd dddddd", {1, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(5, NORMAL);
        // In the third path ddd at (2, 1) runs into a wall, then w dd arrives at (1, 3) and six
        // presses follow. Counting the early three would make nine, more than the seven needed,
        // and the wall would open.
        EXPECT_FALSE(plays(play_level3, walk(c.path)));
        EXPECT_EQ(player_on(screen()), c.player);
        if (c.monster)
            EXPECT_GBK_HAS(colors(), "{10}墙{9}怪");
        else
            EXPECT_GBK_LACKS(screen(), "怪");
    }
}

TEST_F(Level3Test, TheFlowersChangeTheHeader) {
    Draws hard = draws_for(7);
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        std::string header;
    } cases[] = {
        {"easy: three flowers", EASY, std::string(EASY_TO_FLOWERS) + "s", "你在地上发现了三朵小花,十分漂亮"},
        {"hard: the drawn count", HARD,
         std::string(TO_PRESS_SPOT) + presses(hard.presses) + OPENED_WALL_TO_FLOWERS + "s",
         "你在地上发现了" + std::to_string(hard.flowers) + "朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(5, c.difficulty);
        random.seed(7);
        // The last s steps from the flowers at (6, 10) down to (7, 10), so the header has to
        // outlast the visit.
        plays(play_level3, walk(c.path));
        EXPECT_GBK_HAS(colors(), "{13}" + c.header + "\n\n");
        EXPECT_EQ(player_on(screen()), (Position{7, 10}));
    }
}

TEST_F(Level3Test, EasyHasNoStoneBeforeTheCandy) {
    // Past the candy through (2, 3) and down to (10, 1), where the stone
    // would stand: nothing happens there.
    fresh_attempt(5, EASY);
    // The path goes by (1, 3), (5, 3), (5, 4), (9, 4) and (10, 2). It crosses (8, 4) unharmed, the
    // cell where the path to the second candy ends in poison once the first candy is eaten.
    EXPECT_FALSE(plays(play_level3, walk("dd ssss d ssss aa s a x")));
    EXPECT_EQ(player_on(screen()), (Position{10, 1}));
    EXPECT_GBK_HAS(screen(), "你在起点处发现一张纸条:你只有1次机会输入密码\n\n");
}

}  // namespace
}  // namespace qbx::test
