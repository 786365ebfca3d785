/*
 * Plays the boss level from the refusal without a shotgun to the winning shot, and checks the maze
 * against a second copy of its cells. Most paths avoid the intro by starting with seven levels
 * cleared; an attempt with six needs one more key in front. The boss must be woken before the gun
 * is used, and the yellow bullet taken before the boss is hit, so the path fragments are joined in
 * that order. Endings are read from the screen, but frames that a message has already replaced are
 * cut out of the transcript.
 */
#include "levels/levels.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/input.h"
#include "hub/main_menu.h"
#include "levels/level7_maze.h"
#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level7Test : public LevelTest {
protected:
    // With the shotgun bought, as the level demands.
    void armed_attempt(int cleared, Difficulty difficulty) {
        fresh_attempt(cleared, difficulty);
        progress.saved.purchases.energy_shotgun = true;
    }

    // The frames that lead into an ending or a sleep are seen only in the
    // transcript; this one keeps their colours.
    std::string transcript_in_colour(const std::string& session) {
        // Callers go on to read term() for the last screen and the clock, so no other script may
        // be started before they have done so.
        auto& t = script(session, true);
        play([&] { play_level7(game()); });
        return t.transcript();
    }
};

// Past the monster to the yellow bullet (13, 18), outside the boss's band.
constexpr const char* BESIDE_THE_YELLOW_BULLET = "sssddsddd.ds.ss.sd.dd.ds.ssddddwd.ds.s";
constexpr const char* ONTO_THE_YELLOW_BULLET = "d";
// A turn on the yellow bullet, then into the band at (14, 21), which wakes
// the boss, and one step on to (14, 22).
constexpr const char* INTO_THE_BAND = ".dsddd";
// On to (17, 24), three rows above the boss.
constexpr const char* ABOVE_THE_BOSS = "ddsss";
// From beside the yellow bullet round it to (17, 24).
constexpr const char* AROUND_THE_YELLOW_BULLET = "s.ssddddsssssssdddwwwwww";
// Ctrl+S steps to (18, 24) and fires from two rows above the boss.
constexpr const char* SHOOT_DOWN = "[^s]";

// Each fragment begins where the one before it ends: (13, 17), the bullet on (13, 18), (14, 22)
// inside the band, (17, 24), and the shot from (18, 24). Leaving out the bullet turns the same
// shot into a defeat.
std::string winning_line() {
    return std::string(BESIDE_THE_YELLOW_BULLET) + ONTO_THE_YELLOW_BULLET + INTO_THE_BAND + ABOVE_THE_BOSS + SHOOT_DOWN;
}

const std::string VICTORY = told(
    "正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大 "
    "你用尽全力干掉了这个boss,身后的尖刺也追了上来 你赶紧跑进了门里,你掉入了一个大管道内 "
    "这又是哪里?应该怎样才能逃出去呢? 敬请期待:[第二章节:管道追踪]\n");
const std::string SLAPPED =
    told("规则突然变了一个颜色,你被boss一巴掌轰飞了出去 boss趁机瞬移到了地图外面 过关失败\n\n按任意键返回首页\n");
const std::string SPIKED = told("你被boss召唤的尖刺扎到了 过关失败\n\n按任意键继续游戏\n");
const std::string EXPLODED =
    told("你试图违反规则2使用自己的[能量手枪],结果它炸膛了 你被炸回了重生点\n\n按任意键继续游戏\n");
// Takes the place of rule 2 once the count is below zero, whether the bullet made it -2147483646
// or a shot from 0 made it -1. The number in braces is a colour, so this and the rules below match
// only coloured output.
const std::string EJECTOR = "{11}原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)\n";
const std::string RULE_1 = "{10}规则1:不要捡黄色的子弹!\n";
const std::string RULE_2 = "{10}规则2:触发boss前,不要试图使用任何武器!\n";

std::string without_colours(const std::string& text) {
    // Needed before grid_of() reads coloured text: the marks would hide the words that lines begin
    // with and shift the two-byte cells.
    return std::regex_replace(text, std::regex("\\{[0-9]+\\}"), "");
}

// From the last frame whose header starts with this count on.
std::string frame_with(const std::string& transcript, const std::string& count) {
    // The line break after the count keeps "-1" from matching a longer number such as "-10". The
    // colour mark in front of the header is left out of the result.
    size_t at = transcript.rfind("剩余弹药:" + count + "\n");
    return at == std::string::npos ? "" : transcript.substr(at);
}

// The 25 rows of the maze below the header, two bytes a cell.
std::vector<std::string> grid_of(const std::string& screen) {
    std::vector<std::string> lines = lines_of(screen);
    // Skips whatever precedes the ammunition line, such as the intro in a piece of transcript.
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("剩余弹药:", 0) != 0) ++first;
    // Only lines that begin with a rule or the ejector's message are passed over. A header line of
    // another kind would be taken for row 0 and push the whole maze down.
    ++first;
    while (first < lines.size() && (lines[first].rfind("规则", 0) == 0 || lines[first].rfind("原来", 0) == 0)) ++first;
    // An empty result means that 25 rows did not follow the header.
    if (first + 25 > lines.size()) return {};
    return {lines.begin() + first, lines.begin() + first + 25};
}

// The maze's cell codes as the level has always had them, one digit a
// cell, written down apart from the map the level draws them from.
// clang-format off
constexpr const char* CODES_BY_ROW[] = {
    "393111111111111111111111111111",
    "303000100010001000100010001011",
    "303010101010101010101010101011",
    "303010001010100010101000101001",
    "100011111010111110101111101101",
    "141000001010000010100000100001",
    "101111101011111010111110111101",
    "100005101000001010000010100001",
    "111110101111101011111010101111",
    "100010100000101000001010101001",
    "101110111110101111101010101011",
    "101000000510100000101010001011",
    "101010001010000010101000001011",
    "101510101011111010601110101011",
    "101010101000001010100000001011",
    "101010101111101010111110000001",
    "101010100000101010000010000001",
    "101010111110101011111010000001",
    "101010000010101000001010000001",
    "101011111010101111101010000001",
    "101000001010100000101010000001",
    "101111101010111110101010000001",
    "100000101010000010101010000001",
    "100000100000101010101000000001",
    "111111111111111111111111111111",
};
// clang-format on

TEST(Level7Maze, HoldsTheCellsItAlwaysHad) {
    Maze maze = level7_maze();
    ASSERT_EQ(maze.rows, 25);
    ASSERT_EQ(maze.cols, 30);
    for (int row = 0; row < maze.rows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        std::string codes;
        // One digit a cell holds only for codes 0 to 9; a larger one would lengthen the row and
        // fail the comparison.
        for (int col = 0; col < maze.cols; ++col) codes += std::to_string(cell(maze, {row, col}));
        EXPECT_EQ(codes, CODES_BY_ROW[row]);
    }
}

// Returns true with no key given, so the refusal waits for nobody. It stays up for two seconds of
// the terminal's clock instead.
TEST_F(Level7Test, WithoutTheShotgunItRefusesAndReturnsUnasked) {
    fresh_attempt(6, NORMAL);
    EXPECT_TRUE(plays(play_level7, ""));
    EXPECT_GBK_EQ(colors(),
                  "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\n"
                  "{8}温馨提示:\n"
                  "{12}通过此关需要商品[能量弹枪],请先前往商店购买\n"
                  "{13}作者的提醒:这关都叫做boss关了,你以为你赤手空拳可以打败boss吗?上一边去!\n");
    EXPECT_EQ(term().now_ms(), 2000);
}

// The view reaches two cells from the player. From (1, 1) that makes row and column 3 visible and
// 4 dark, which is why row 0 shows four wall and door cells before the first question marks.
TEST_F(Level7Test, TheIntroThenTheFirstFrameDarkAroundTheStart) {
    armed_attempt(6, NORMAL);
    EXPECT_FALSE(plays(play_level7, walk(".")));
    EXPECT_GBK_HAS(transcript(),
                   told("你乘坐电梯来到了下一个矩阵 这个矩阵比其他的都大了很多,明显不对劲! 你拿起随身携带的装备 "
                        "看来,今天肯定要打一场硬仗了...... 温馨提示:此关为boss关,会融合前面所有关卡的特性,"
                        "请做好准备\n") +
                       "\n按任意键开始挑战!\n");
    EXPECT_GBK_HAS(colors(), "{13}剩余弹药:0\n" + RULE_1 + RULE_2 + "{9}墙门墙{10}墙{8}????");
    auto grid = grid_of(screen());
    EXPECT_EQ(player_in(grid), (Position{1, 1}));
    EXPECT_EQ(shown_at(grid, {3, 3}), "  ");
    EXPECT_EQ(shown_at(grid, {4, 1}), "??");
    EXPECT_EQ(shown_at(grid, {1, 4}), "??");
    // Ctrl+Z leaves at once, the level still to be cleared.
    EXPECT_TRUE(plays(play_level7, walk(". [^z]")));
    EXPECT_EQ(progress.saved.chapter_one_cleared, 6);
}

TEST_F(Level7Test, WhereTheBrowserKeepsCtrlWTheFirstFrameSaysHowToFireUp) {
    const std::string notice = "提示:浏览器自己留着Ctrl+W(向上开枪)";
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "Ctrl+W kept" : "every chord reaches the game");
        armed_attempt(6, NORMAL);
        auto& t = script(walk(". s"));
        // Has to be set after script() has made the terminal and before the level runs, as the
        // first frame already depends on it.
        if (kept) t.keep_ctrl_chord('W');
        play([&] { play_level7(game()); });
        // Cuts the transcript at its last frame marker. The s draws a second frame, so what
        // remains ends with the first one.
        std::string first = transcript().substr(0, transcript().rfind("--- "));
        if (kept) {
            EXPECT_GBK_HAS(first, notice);
        } else {
            EXPECT_GBK_LACKS(first, notice);
        }
        EXPECT_GBK_LACKS(screen(), notice) << "only the first frame";
    }
}

// Fires the first shot with the count at -2147483646 and the boss awake. Only a first clear pays
// the 20 coins and writes the save; the replay ends with the same story but no reward.
TEST_F(Level7Test, TheOverflowingShotWins) {
    struct Case {
        const char* name;
        int cleared;
        Difficulty difficulty;
        int coins;
        std::string saved;
    } cases[] = {
        {"first clear on normal", 6, NORMAL, 20, code_of(20, 7, 0, {}, {.energy_shotgun = true})},
        {"first clear on easy", 6, EASY, 20, code_of(20, 7, 0, {}, {.energy_shotgun = true})},
        {"a replay pays nothing", 7, NORMAL, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armed_attempt(c.cleared, c.difficulty);
        std::string intro = c.cleared == 6 ? "." : "";
        EXPECT_TRUE(plays(play_level7, walk(intro + winning_line() + ".")));
        // The last frame: the count overflowed and the maze is all light,
        // the boss and the player standing out.
        size_t lit = transcript().rfind("剩余弹药:9223372036854775807\n");
        // Stops here if the frame is missing, because substr() would throw on npos.
        ASSERT_NE(lit, std::string::npos);
        auto grid = grid_of(transcript().substr(lit));
        EXPECT_EQ(player_in(grid), (Position{18, 24}));
        EXPECT_EQ(shown_at(grid, {20, 24}), "怪");
        // Two opposite corners, both border walls in the maze, show that the light covers walls as
        // well as floor.
        EXPECT_EQ(shown_at(grid, {0, 0}), "光");
        EXPECT_EQ(shown_at(grid, {24, 29}), "光");
        EXPECT_GBK_EQ(screen(), VICTORY + (c.coins ? "\n恭喜获得:[金币]x20\n" : ""));
        EXPECT_EQ(progress.saved.chapter_one_cleared, 7);
        EXPECT_EQ(progress.saved.coins, c.coins);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

TEST_F(Level7Test, AfterTheFirstClearTheMainMenuOpensChapterTwo) {
    armed_attempt(6, NORMAL);
    // Both parts share one script: the level uses up the walk and its closing key, and the menu
    // then reads the 2 that opens chapter two.
    auto& t = script(walk("." + winning_line() + ".") + "key 2\n");
    play([&] {
        play_level7(game());
        menu_pass(game());
    });
    EXPECT_GBK_HAS(t.transcript(), "第一章节:矩阵探秘(已通关)\n第二章节:管道追踪(冒险中)\n第三章节:暂未解锁(7/16)\n");
    EXPECT_GBK_HAS(screen(), "第八关:计算小能手(冒险中)");
}

// The same shot as in the winning line, but on a path round the yellow bullet. The count goes from
// 0 to -1, rule 3 changes from colour 10 to 12, the boss moves to (1, 1) and the player is thrown
// to (23, 23) among new walls. Nothing is paid or saved.
TEST_F(Level7Test, AFirstHitWithoutTheOverflowLoses) {
    armed_attempt(7, NORMAL);
    std::string shown =
        transcript_in_colour(walk(std::string(BESIDE_THE_YELLOW_BULLET) + AROUND_THE_YELLOW_BULLET + SHOOT_DOWN + "."));
    // This frame is gone from the screen once the defeat is told, so it comes from the transcript.
    std::string struck = frame_with(shown, "-1");
    ASSERT_FALSE(struck.empty());
    EXPECT_GBK_HAS(struck, EJECTOR + "{12}规则3:不要攻击boss!\n");
    auto grid = grid_of(without_colours(struck));
    EXPECT_EQ(player_in(grid), (Position{23, 23}));
    EXPECT_EQ(shown_at(grid, {1, 1}), "怪");
    for (Position wall : {Position{22, 22}, Position{22, 23}, Position{22, 24}, Position{23, 24}})
        EXPECT_EQ(shown_at(grid, wall), "墙");
    EXPECT_GBK_EQ(term().screen(), SLAPPED);
    EXPECT_EQ(progress.saved.chapter_one_cleared, 7);
    EXPECT_EQ(progress.saved.coins, 0);
    EXPECT_FALSE(exists("userdata.txt"));
}

TEST_F(Level7Test, TheHeaderFollowsTheAmmunitionAndTheBoss) {
    struct Case {
        const char* name;
        std::string path;
        std::string header;
        // Whether no cell is dark any more: waking the boss lights the whole maze, taking the
        // bullet does not.
        bool whole_grid;
    } cases[] = {
        {"on the yellow bullet", std::string(BESIDE_THE_YELLOW_BULLET) + ONTO_THE_YELLOW_BULLET,
         "{13}剩余弹药:-2147483646\n" + RULE_1 + EJECTOR, false},
        {"the boss woken at (14, 21): six rows off, but in its column band",
         std::string(BESIDE_THE_YELLOW_BULLET) + ONTO_THE_YELLOW_BULLET + INTO_THE_BAND,
         "{13}剩余弹药:-2147483646\n" + RULE_1 + EJECTOR + "{10}规则3:不要攻击boss!\n", true},
        {"awake with no ammunition: rule 2 stays", std::string(BESIDE_THE_YELLOW_BULLET) + AROUND_THE_YELLOW_BULLET,
         "{13}剩余弹药:0\n" + RULE_1 + RULE_2 + "{10}规则3:不要攻击boss!\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armed_attempt(7, NORMAL);
        EXPECT_FALSE(plays(play_level7, walk(c.path)));
        // The brace opens the colour of the first maze cell, so a further header line would make
        // this fail.
        EXPECT_GBK_HAS(colors(), c.header + "{");
        EXPECT_EQ(screen().find("??") == std::string::npos, c.whole_grid);
    }
}

// The explosion costs the position, not the attempt: the level goes on from (3, 1) with the
// ammunition still at 0. The last key dismisses the message.
TEST_F(Level7Test, AGunBeforeTheBossWakesBlowsThePlayerBackToTheRespawn) {
    armed_attempt(7, NORMAL);
    // Ctrl+D is also D: the step to (4, 2) is taken, and the chord is still
    // held when the next frame has been drawn.
    EXPECT_FALSE(plays(play_level7, walk("sss [^d] .")));
    EXPECT_GBK_HAS(transcript(), EXPLODED);
    EXPECT_GBK_HAS(colors(), "{13}剩余弹药:0\n" + RULE_1 + RULE_2 + "{");
    EXPECT_EQ(player_in(grid_of(screen())), (Position{3, 1}));
}

TEST_F(Level7Test, TheMonstersCatch) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        // The first path ends on (5, 7) and the player is moved to (3, 1). The second ends on (17,
        // 15) and the player is still there afterwards.
        Position player_after;
        // clang-format off
    } cases[] = {
        {"before the spike wall both are sent back", NORMAL, "sssddsdddd", {3, 1}},
        {"once the wall has started only the message (hard)", HARD, "sssddsddd.ds.ss.sd.dd.ds.ssdddd.ss.ss.s.", {17, 15}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armed_attempt(7, c.difficulty);
        std::string shown = transcript_in_colour(walk(c.path));
        EXPECT_GBK_HAS(shown, "{4}你被怪物抓住了\n");
        // The message stays for two seconds and needs no key.
        EXPECT_EQ(term().now_ms(), 2000);
        EXPECT_EQ(player_in(grid_of(without_colours(term().screen()))), c.player_after);
    }
}

TEST_F(Level7Test, TheSpikeWallKillsOnlyWhoStepsOntoIt) {
    armed_attempt(7, NORMAL);
    // Into the band, then stand still at (14, 22) while the wall passes.
    std::string standing =
        std::string(BESIDE_THE_YELLOW_BULLET) + ONTO_THE_YELLOW_BULLET + INTO_THE_BAND + std::string(23, '.');
    EXPECT_FALSE(plays(play_level7, walk(standing)));
    auto grid = grid_of(screen());
    EXPECT_EQ(player_in(grid), (Position{14, 22}));
    EXPECT_EQ(shown_at(grid, {14, 21}), "刺");
    EXPECT_EQ(shown_at(grid, {14, 23}), "刺");
    // Runs the level again from the start with the same turns, then steps left onto the spike on
    // (14, 21). The last key answers the message.
    EXPECT_TRUE(plays(play_level7, walk(standing + "a .")));
    EXPECT_GBK_EQ(screen(), SPIKED);
}

}  // namespace
}  // namespace qbx::test
