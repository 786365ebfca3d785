
/*
 * Drives the chapter menu on a scripted terminal and compares the coloured menu, and the launch
 * screen of a level it starts, with exact expected text. The saved progress decides which levels
 * are cleared, in progress or locked, so tests set it before the menu runs, and the script
 * supplies the keys the menu then reads. `played` and `launch_screen` work as a pair: the first
 * runs a whole session and returns its transcript, the second cuts the launch screen out of it.
 * Whether the script was used up tells a menu that was drawn again from one that returned.
 */
#include "console/console.h"
#include "hub/screens.h"
#include "levels/catalog.h"
#include "progress/progress.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

// A number in braces is the colour of the text after it, up to the next mark.
const std::string LOGO = "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\n";
const std::string COUNTDOWN = "{3}游戏将在3秒后开始\n";

class ChapterSelectTest : public GameTest {
protected:
    // Plays a chapter menu on a terminal that marks colours in its
    // transcript, which then ends with the final screen.
    std::string played(int chapter, const std::string& session) {
        // The second argument turns on the colour marks in the transcript, which the expected
        // launch screens contain.
        auto& t = script(session, true);
        // Chapters count from 1 here and from 0 in the list, so 2 picks `chapters()[1]`; passing 0
        // would index before its start.
        play([&] { chapter_screen(game(), chapters()[chapter - 1]); });
        // Must run before the transcript is read, or the last screen would be missing from it.
        t.finish();
        return t.transcript();
    }

    // The launch screen as it was dumped ("" when no level was launched).
    static std::string launch_screen(const std::string& transcript) {
        // The difficulty line serves as the landmark: the menu itself does not print it, so its
        // absence means that no level was launched.
        size_t at = transcript.find("当前难度");
        if (at == std::string::npos) return "";
        // Goes back to the header of the dump that holds the landmark and starts on the line after
        // it. With no header before it, `find` gives npos and adding 1 wraps to 0, so the cut
        // starts at the beginning of the transcript.
        size_t start = transcript.find('\n', transcript.rfind("--- ", at)) + 1;
        // The dump ends at the line end before the next header. That line end is kept by the + 1
        // below, and without a next header the cut runs to the end of the transcript.
        size_t end = transcript.find("\n--- ", at);
        return transcript.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    }
};

TEST_F(ChapterSelectTest, FreshProgress) {
    // With no keys scripted the run is cut off at the menu's first wait, which leaves the finished
    // menu on the screen.
    auto& t = script("");
    play([&] { chapter_screen(game(), chapters()[0]); });
    EXPECT_GBK_EQ(colors(),
                  "{8}开始冒险吧!\n"
                  "{12}第一关:初探矩阵(冒险中)\n"
                  "{8}第二关:暂未解锁\n"
                  "{8}第三关:暂未解锁\n"
                  "{8}第四关:暂未解锁\n"
                  "{8}第五关:暂未解锁\n"
                  "{8}第六关:暂未解锁\n"
                  "{8}第七关:暂未解锁\n"
                  "{8}挑战关卡I:暂未制作,敬请期待!\n"
                  "\n"
                  "{13}温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!\n"
                  "{9}如果想游玩关卡,请按下关卡编号+3对应的数字按键\n"
                  "{9}小贴士:单击按键B即可返回首页!\n"
                  "\n");
    // The last lines are coloured, so this shows that the menu puts the colour back to white
    // before it waits.
    EXPECT_EQ(t.attribute(), WHITE);
}

TEST_F(ChapterSelectTest, EveryLevelInTheColourOfItsState) {
    // Levels up to `cleared` are green (10), the next one is red (12) and the rest are grey (8).
    // With 3 cleared, levels one to three are green, level four is red and five to seven are grey;
    // with 7 no level is red. Showing all names changes the wording of locked levels but not their
    // grey.
    struct Case {
        int cleared;
        int all_names;  // progress.run.settings.show_all_level_names
        std::string levels;
    } cases[] = {
        {3, 0,
         "{10}第一关:初探矩阵\n{10}第二关:千万别手欠!\n{10}第三关:我的密码!\n{12}第四关:两面夹击(冒险中)\n"
         "{8}第五关:暂未解锁\n{8}第六关:暂未解锁\n{8}第七关:暂未解锁\n{8}挑战关卡I:暂未制作,敬请期待!\n"},
        {6, 0,
         "{10}第一关:初探矩阵\n{10}第二关:千万别手欠!\n{10}第三关:我的密码!\n{10}第四关:两面夹击\n"
         "{10}第五关:天黑请闭眼\n{10}第六关:防不胜防!\n{12}第七关:千万别手欠2(boss挑战中!)\n"
         "{8}挑战关卡I:暂未制作,敬请期待!\n"},
        {7, 0,
         "{10}第一关:初探矩阵\n{10}第二关:千万别手欠!\n{10}第三关:我的密码!\n{10}第四关:两面夹击\n"
         "{10}第五关:天黑请闭眼\n{10}第六关:防不胜防!\n{10}第七关:千万别手欠2(boss!)\n"
         "{8}挑战关卡I:暂未制作,敬请期待!\n"},
        {0, 1,
         "{12}第一关:初探矩阵(冒险中)\n{8}第二关:千万别手欠!\n{8}第三关:我的密码!\n{8}第四关:两面夹击\n"
         "{8}第五关:天黑请闭眼\n{8}第六关:防不胜防!\n{8}第七关:千万别手欠2(boss!)\n"
         "{8}挑战关卡I:拼手速大战!(敬请期待)\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE("chapter one cleared: " + std::to_string(row.cleared) +
                     ", all names: " + std::to_string(row.all_names));
        progress.saved.chapter_one_cleared = row.cleared;
        progress.run.settings.show_all_level_names = row.all_names;
        script("");
        play([&] { chapter_screen(game(), chapters()[0]); });
        // The heading before the list and the hint after it are part of the match, so an extra,
        // missing or reordered level line fails too.
        EXPECT_GBK_HAS(colors(), "{8}开始冒险吧!\n" + row.levels + "\n{13}温馨提示");
    }
}

TEST_F(ChapterSelectTest, KeysStartPlayableLevelsInOrder) {
    // What the menu does when no level starts: `redraws` means it stays open and reads another
    // key, `returns` means it closes. For rows that do start a level only the launch screen is
    // checked.
    enum Outcome { redraws, returns };
    struct Case {
        const char* name;
        int cleared;
        int all_names;
        // Keys in one string are held together, so the order in which the menu tests them decides.
        // A level's digit is its number plus 3: level one is 4, and level seven gives 10, which is
        // the digit 0.
        const char* keys;
        const char* started;  // the launch screen's title, or nullptr
        Outcome otherwise;
    } cases[] = {
        {"level 1 is always open", 0, 0, "4", "第一关:初探矩阵", returns},
        {"4 wins over B", 0, 0, "4 b", "第一关:初探矩阵", returns},
        {"5 before 6", 2, 0, "6 5", "第二关:千万别手欠!", returns},
        {"a locked level only redraws", 0, 0, "5", nullptr, redraws},
        {"the names shown unlock nothing", 0, 1, "0", nullptr, redraws},
        {"the level in progress", 3, 0, "7", "第四关:两面夹击", returns},
        {"one past it is locked", 3, 0, "8", nullptr, redraws},
        {"the boss on digit 0", 6, 0, "0", "第七关:千万别手欠2(boss!)", returns},
        {"a cleared level can be replayed", 7, 0, "6", "第三关:我的密码!", returns},
        {"B returns at once", 0, 0, "b", nullptr, returns},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears whatever the level played in the row before left in the progress.
        progress = {};
        progress.saved.chapter_one_cleared = row.cleared;
        progress.run.settings.show_all_level_names = row.all_names;
        // The extra B is a probe: it is used up only if the menu asks for a key a second time.
        std::string transcript = played(1, std::string("key ") + row.keys + "\nkey b\n");
        std::string launch = launch_screen(transcript);
        if (row.started)
            EXPECT_GBK_HAS(launch, LOGO + row.started + "\n");
        else
            EXPECT_EQ(launch, "");
        if (row.otherwise == redraws) {
            EXPECT_TRUE(term().script_done());  // B closed the menu drawn again
        } else if (!row.started) {
            // The first B already closed the menu, so the second one is still in the script.
            EXPECT_FALSE(term().script_done());
        }
    }
}

TEST_F(ChapterSelectTest, LaunchScreenNamesModeAndRating) {
    struct Case {
        const char* key;
        Difficulty difficulty;
        std::string shown;  // from the difficulty line on
    } cases[] = {
        {"4", NORMAL, "{8}当前难度:{14}普通模式\n{13}综合难度:1.0 坑人指数:0.6\n" + COUNTDOWN},
        {"4", HARD, "{8}当前难度:{12}困难模式\n{13}综合难度:1.0 坑人指数:0.6\n" + COUNTDOWN},
        {"4", EASY, "{8}当前难度:{10}简单模式\n{13}综合难度:1.0 坑人指数:0.5\n" + COUNTDOWN},
        {"5", HARD, "{8}当前难度:{12}困难模式\n{13}综合难度:1.1 坑人指数:0.8\n" + COUNTDOWN},
        {"8", NORMAL, "{8}当前难度:{14}普通模式\n{13}综合难度:1.1 坑人指数:0.9\n" + COUNTDOWN},
        {"0", EASY,
         "{8}当前难度:{10}简单模式\n{13}综合难度:????? 坑人指数:?????\n" + COUNTDOWN +
             "{3}提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << row.key << ", mode " << row.difficulty);
        progress = {};
        // The row's difficulty must be set after the reset above, which would otherwise undo it.
        progress.saved.chapter_one_cleared = 7;  // every level open, none with its intro
        progress.run.settings.difficulty = row.difficulty;
        std::string launch = launch_screen(played(1, std::string("key ") + row.key + "\nkey ctrl z\n"));
        EXPECT_GBK_HAS(launch, LOGO);
        // The leading line end ties the match to the start of a line. Ratings depend on the level
        // and sometimes on the mode: level one shows 0.6 in normal and hard mode but 0.5 in easy.
        EXPECT_GBK_HAS(launch, "\n" + row.shown);
    }
}

TEST_F(ChapterSelectTest, ALevelCountsDownAndReturnsToTheMainMenu) {
    progress.saved.chapter_one_cleared = 1;
    auto& t = script("key 4\nkey ctrl z\nkey b\n");
    EXPECT_EQ(play([&] { chapter_screen(game(), chapters()[0]); }), -1);
    EXPECT_FALSE(t.script_done());                           // the menu was not shown again for B
    EXPECT_GBK_HAS(t.transcript(), "--- 2 clear 3000ms\n");  // the level's first clear, after three seconds
}

TEST_F(ChapterSelectTest, ChapterTwo) {
    struct Case {
        int cleared;
        std::string level;
    } cases[] = {
        {0, "{12}第八关:计算小能手(冒险中)\n"},
        {1, "{10}第八关:计算小能手\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE("chapter two cleared: " + std::to_string(row.cleared));
        progress.saved.chapter_one_cleared = 7;
        progress.saved.chapter_two_cleared = row.cleared;
        script("");
        play([&] { chapter_screen(game(), chapters()[1]); });
        // The whole screen is compared, so chapter one's levels must not appear. The key hint
        // differs as well: this chapter subtracts 4 from the level number, so level eight is on
        // key 4.
        EXPECT_GBK_EQ(colors(), "{8}开始冒险吧!\n" + row.level +
                                    "\n"
                                    "{13}温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!\n"
                                    "{9}如果想游玩关卡,请按下关卡编号-4对应的数字按键\n"
                                    "{9}小贴士:单击按键B即可返回首页!\n"
                                    "\n");
    }
}

TEST_F(ChapterSelectTest, ChapterTwoKeys) {
    progress.saved.chapter_one_cleared = 7;
    progress.run.settings.difficulty = Difficulty::easy;
    // Key 5 belongs to no level of this chapter and must be passed over; the 4 after it then
    // starts level eight.
    EXPECT_GBK_HAS(launch_screen(played(2, "key 5\nkey 4\nkey ctrl z\n")),
                   LOGO + "第八关:计算小能手\n{8}当前难度:{10}简单模式\n{13}综合难度:1.3 坑人指数:1.4\n" + COUNTDOWN);
    played(2, "key 5\nkey b\n");
    // Both keys were read, so 5 neither closed the menu nor started a level, and B closed it.
    EXPECT_TRUE(term().script_done());
    EXPECT_EQ(launch_screen(term().transcript()), "");
}

}  // namespace
}  // namespace qbx::test
