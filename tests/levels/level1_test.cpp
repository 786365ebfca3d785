/*
 * Walks level 1 from (1, 1) with scripted keys and checks the screen, the progress and the save
 * file left behind. The paths are pieces that start where another one ends, so an ending is
 * reached by joining them in the right order. What the door does depends on the difficulty and on
 * where the player went since the last visit. Where a test checks plays, true means the keys led
 * out of the level and false that they ran out during play.
 */
#include "levels/levels.h"

#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level1Test : public LevelTest {};

// (1, 1) along the top and down the right side to the door (8, 1).
constexpr const char* TO_DOOR = "ddddddd ssssss aaa s aaaa";
// Thrown off the door to (7, 5): straight back down and left.
constexpr const char* STRAIGHT_BACK = "s aaaa";
// Easy mode, from the door to where the key waits (1, 8).
constexpr const char* DOOR_TO_KEY = "dddd w ddd wwwwww";
// From (1, 8) to the key's second place (6, 1).
constexpr const char* TO_SECOND_PLACE = "ssssss aaa w aaaa";
// From (6, 1) to the door, and to the key's last place (1, 2).
constexpr const char* SECOND_PLACE_TO_DOOR = "dddd s s aaaa";
constexpr const char* SECOND_PLACE_TO_LAST = "dddd s ddd wwwwww aaaaaa";
// From (1, 2) six right to (1, 8), six down to (7, 8), left to (7, 5), then down and left to the
// door at (8, 1).
constexpr const char* LAST_PLACE_TO_DOOR = "dddddd ssssss aaa s aaaa";

const std::string KINDNESS = told(
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
    "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!\n");
const std::string KICK = told(
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
    "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!\n");
const std::string NO_KEY =
    told("你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败\n\n按任意键返回首页\n");
const std::string BROTHER = told(
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 "
    "通关失败\n\n按任意键返回首页\n");
// Follows the story of a first clear only; a replay shows the story alone, and the two failures
// bring their own closing prompt.
const std::string REWARD = "\n恭喜获得:[金币]x10\n";

TEST_F(Level1Test, PlaysToEveryEnding) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        int cleared;  // progress.saved.chapter_one_cleared before
        // Easy mode leaves the player on the door at (8, 1), so the way to the key opens with dddd
        // w. Normal and hard mode throw the player to (7, 5), from where ddd wwwwww comes to the
        // same (1, 8).
        std::string path;
        std::string ending;
        int cleared_after;
        int coins;
        std::string saved;
    } cases[] = {
        {"easy: back at the door without the key", EASY, 0,
         std::string(TO_DOOR) + DOOR_TO_KEY + TO_SECOND_PLACE + SECOND_PLACE_TO_DOOR, KINDNESS + REWARD, 1, 10,
         code_of(10, 1)},
        {"normal: straight back to the door", NORMAL, 0, std::string(TO_DOOR) + STRAIGHT_BACK, KICK + REWARD, 1, 10,
         code_of(10, 1)},
        {"hard: straight back to the door", HARD, 0, std::string(TO_DOOR) + STRAIGHT_BACK, KICK + REWARD, 1, 10,
         code_of(10, 1)},
        {"a replay pays nothing and saves nothing", NORMAL, 4, std::string(TO_DOOR) + STRAIGHT_BACK, KICK, 4, 0, ""},
        {"easy: the caught key is the door's brother", EASY, 0,
         std::string(TO_DOOR) + DOOR_TO_KEY + TO_SECOND_PLACE + SECOND_PLACE_TO_LAST + LAST_PLACE_TO_DOOR, BROTHER, 0,
         0, ""},
        {"hard: the caught key is the door's brother", HARD, 0,
         std::string(TO_DOOR) + "ddd wwwwww" + TO_SECOND_PLACE + SECOND_PLACE_TO_LAST + LAST_PLACE_TO_DOOR, BROTHER, 0,
         0, ""},
        {"normal: back without the key after a detour", NORMAL, 0,
         std::string(TO_DOOR) + "ddd wwwwww" + TO_SECOND_PLACE + SECOND_PLACE_TO_DOOR, NO_KEY, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(c.cleared, c.difficulty);
        // The intro waits for a key only while level 1 is uncleared; the last dot answers the
        // ending.
        std::string intro = c.cleared == 0 ? "." : "";
        EXPECT_TRUE(plays(play_level1, walk(intro + c.path + ".")));
        EXPECT_GBK_EQ(screen(), c.ending);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.cleared_after);
        EXPECT_EQ(progress.saved.coins, c.coins);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

TEST_F(Level1Test, TheDetourSpoilsTheKick) {
    struct Case {
        const char* name;
        const char* detour;
    } cases[] = {
        {"a step into row 6", "w s s aaaa"},
        {"a step into column 6", "d a s aaaa"},
    };
    // Both detours start at (7, 5): w s s aaaa goes over (6, 5), (7, 5) and (8, 5) to (8, 1). The
    // door then neither gives way nor kills, and play goes on with the player standing on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(1, NORMAL);
        EXPECT_FALSE(plays(play_level1, walk(std::string(TO_DOOR) + c.detour)));
        EXPECT_GBK_HAS(screen(), "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!\n\n");
        EXPECT_EQ(player_on(screen()), (Position{8, 1}));
    }
}

TEST_F(Level1Test, EasyDoorPlacesTheKeyAndKeepsThePlayer) {
    fresh_attempt(1, EASY);
    plays(play_level1, walk(std::string(TO_DOOR) + "x"));
    // Fourteen blanks are seven cells, which puts 钥 at (1, 8). 我 covers the door at (8, 1).
    EXPECT_GBK_EQ(colors(),
                  "{13}你没有钥匙打不开门,钥匙就在地图的某个角落,加油!\n"
                  "\n"
                  "{10}墙墙墙墙墙墙墙墙墙墙\n"
                  "{10}墙              {14}钥{10}墙\n"
                  "{10}墙  墙墙墙墙墙墙  墙\n"
                  "{10}墙  墙墙墙墙墙墙  墙\n"
                  "{10}墙            墙  墙\n"
                  "{10}墙墙墙墙墙墙      墙\n"
                  "{10}墙          墙墙  墙\n"
                  "{10}墙墙墙墙墙        墙\n"
                  "{10}墙{7}我        {10}墙墙墙墙\n"
                  "{10}墙墙墙墙墙墙墙墙墙墙\n");
}

TEST_F(Level1Test, OnlyTheCellWhereTheTurnEndsCounts) {
    // Easy mode, round from the door to (1, 7) the long way; then D with S
    // crosses the key at (1, 8) and ends below it.
    fresh_attempt(1, EASY);
    // The way round by (5, 6), (4, 1) and (1, 1) meets the key from the left, so D enters its cell
    // and S leaves it within one turn.
    plays(play_level1, walk(std::string(TO_DOOR) + "dddd w ddd ww aa w aaaaa www dddddd [ds]"));
    EXPECT_GBK_HAS(screen(), "你没有钥匙打不开门");
    EXPECT_EQ(player_on(screen()), (Position{2, 8}));
}

TEST_F(Level1Test, IntroAndCtrlZ) {
    fresh_attempt(0, EASY);
    // The key is already on the map when Ctrl+Z leaves, so the next entry would show it if the map
    // were kept.
    EXPECT_TRUE(plays(play_level1, walk(std::string(".") + TO_DOOR + "[^z]")));
    EXPECT_GBK_HAS(transcript(),
                   told("殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ") + "\n按任意键继续游戏\n");
    EXPECT_EQ(progress.saved.chapter_one_cleared, 0);
    EXPECT_FALSE(exists("userdata.txt"));

    // Entering again starts from the template (no key on the map), the
    // intro included; with the story hidden there is none.
    EXPECT_FALSE(plays(play_level1, walk(". x")));
    EXPECT_EQ(player_on(screen()), (Position{1, 1}));
    EXPECT_GBK_HAS(screen(), "尝试着使用W,A,S,D控制角色进入大门吧!");
    EXPECT_GBK_LACKS(screen(), "钥");
    progress.run.settings.hide_story = true;
    EXPECT_FALSE(plays(play_level1, walk("")));
    EXPECT_GBK_HAS(screen(), "尝试着使用W,A,S,D控制角色进入大门吧!");
}

}  // namespace
}  // namespace qbx::test
