/*
 * Plays whole visits to the settings console from scripted keys and checks what they leave on the
 * virtual screen, in the transcript and in progress. A session string goes through run(), which
 * also tells whether the screen came back by itself. The progress record outlives a run, so a
 * second run in the same test sees what the first one stored, and the table tests reset it before
 * each row. The last two tests follow key T into a new sign-in, once with a good code and once
 * with a bad one.
 */
#include "console/console.h"
#include "console/input.h"
#include "hub/screens.h"
#include "progress/progress.h"
#include "hub/hub_test.h"

namespace qbx::test {
namespace {

class SettingsTest : public HubTest {
protected:
    // Plays the settings console; true when it returned by itself.
    bool run(const std::string& session) {
        script(session);
        return returns([&] { settings_screen(game()); });
    }
};

// The message box as the transcript records it, title and text parted by a bar. The page 1 tests
// look for the whole line, the page 2 test only for its "! box" start, so there a box with another
// text fails too.
const std::string BOX = "! box 敬请期待 | 该功能暂未实现,敬请期待!";

TEST_F(SettingsTest, DifficultyPageInItsColoursWithTheMarkerOnTheCurrentMode) {
    EXPECT_TRUE(run("key b\n"));
    // Nothing was chosen before, so the marker must stand on the default, normal mode. The page
    // can be compared after B because leaving does not clear it.
    EXPECT_GBK_EQ(colors(),
                  "{8}控制台(第1页)\n"
                  "{10}1.简单模式\n"
                  "{14}2.普通模式(已选择)\n"
                  "{12}3.困难模式\n"
                  "{5}4.噩梦模式(未开发)\n"
                  "{8}按下对应数字调整难度\n"
                  "\n"
                  "{13}温馨提示:如果想重新输入存档码,请按下字符T\n"
                  "\n"
                  "{9}D->下一页\n"
                  "{9}单击B返回首页\n");
    // The last line is printed in colour 9, so the screen has to put the colour back on its way
    // out.
    EXPECT_EQ(term().attribute(), WHITE);
}

TEST_F(SettingsTest, DisplayPageInItsColoursForBothStates) {
    EXPECT_TRUE(run("key d\nkey b\n"));
    EXPECT_GBK_EQ(colors(),
                  "{8}控制台(第2页)\n"
                  "{10}游戏剧情设置:剧情显示调节(0/1)\n"
                  "{12}目前状态:显示剧情\n"
                  "{10}游戏设置:关卡名显示调节(y/n)\n"
                  "{12}目前状态:只显示已通过的关卡\n"
                  "\n"
                  "{9}A<-上一页\n"
                  "{9}单击B返回首页\n");

    // The braces replace the whole settings record: the difficulty goes back to its default along
    // with the two flags being set.
    progress.run.settings = {.hide_story = true, .show_all_level_names = true};
    EXPECT_TRUE(run("key d\nkey b\n"));
    EXPECT_GBK_HAS(screen(), "目前状态:不显示剧情\n");
    EXPECT_GBK_HAS(screen(), "目前状态:显示所有关卡\n\n");
}

// The stored value and the drawn page are checked apart, so a key that changes one without the
// other fails.
struct KeyCase {
    const char* name;
    std::string session;    // ends with the console left by B
    Difficulty difficulty;  // afterwards
    bool box;               // the "not yet" message box came up
    std::string marked;     // the option shown as chosen on the last page 1
};

TEST_F(SettingsTest, DifficultyKeysInTheirOrder) {
    // Rows that raise the box need "key enter" to close it before B can be read. In the "tap 1"
    // row the key is up again by the time of the poll, so it counts as an unknown key: the box
    // comes up and the mode stays normal.
    const KeyCase cases[] = {
        {"1 chooses easy", "key 1\nkey b\n", Difficulty::easy, false, "1.简单模式(已选择)"},
        {"3 chooses hard", "key 3\nkey b\n", Difficulty::hard, false, "3.困难模式(已选择)"},
        {"1 and 3 together: the earlier test wins", "key 1 3\nkey b\n", Difficulty::easy, false, "1.简单模式(已选择)"},
        {"D then A comes back with the marker kept", "key 3\nkey d\nkey a\nkey b\n", Difficulty::hard, false,
         "3.困难模式(已选择)"},
        {"4 is not made yet", "key 4\nkey enter\nkey b\n", Difficulty::normal, true, "2.普通模式(已选择)"},
        {"any other key", "key x\nkey enter\nkey b\n", Difficulty::normal, true, "2.普通模式(已选择)"},
        {"a key released before the poll", "tap 1\nkey enter\nkey b\n", Difficulty::normal, true, "2.普通模式(已选择)"},
        {"B wins over T", "key b t\n", Difficulty::normal, false, "2.普通模式(已选择)"},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Without the reset the row for key 4 would start from the hard mode chosen in the row
        // before it and not from normal.
        progress = {};
        EXPECT_TRUE(run(k.session));
        EXPECT_EQ(progress.run.settings.difficulty, k.difficulty);
        EXPECT_EQ(transcript().find(BOX) != std::string::npos, k.box);
        EXPECT_GBK_HAS(screen(), k.marked);
    }
}

TEST_F(SettingsTest, DisplayKeysInTheirOrder) {
    struct Case {
        const char* name;
        std::string keys;
        int story_hidden, all_names;
    };
    // Rows that expect 0 first press the key that sets 1. For "key 0 1" the flag goes 0, 1, 0,
    // which tells a win of 0 apart from keys that did nothing.
    const Case cases[] = {
        {"1 hides the story", "key 1\n", 1, 0},
        {"0 shows it again", "key 1\nkey 0\n", 0, 0},
        {"0 and 1 together: 0 wins", "key 1\nkey 0 1\n", 0, 0},
        {"Y shows every level name", "key y\n", 0, 1},
        {"Y and N together: Y wins", "key y n\n", 0, 1},
        {"N shows only the reached ones", "key y\nkey n\n", 0, 0},
        {"other keys only redraw", "key x\ntap y\n", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        progress = {};
        EXPECT_TRUE(run("key d\n" + k.keys + "key b\n"));
        EXPECT_EQ(progress.run.settings.hide_story, k.story_hidden);
        EXPECT_EQ(progress.run.settings.show_all_level_names, k.all_names);
        EXPECT_GBK_HAS(screen(), "控制台(第2页)");
        EXPECT_GBK_LACKS(transcript(), "! box");
    }
}

TEST_F(SettingsTest, EveryVisitStartsOnPageOne) {
    // The first visit leaves from page 2, so a page number kept between visits would show up in
    // the second.
    EXPECT_TRUE(run("key d\nkey b\n"));
    EXPECT_TRUE(run("key b\n"));
    EXPECT_GBK_HAS(screen(), "控制台(第1页)");
}

TEST_F(SettingsTest, NewSignInReplacesTheProgressAndKeepsTheSettings) {
    // All three values differ from the defaults, so a sign-in that reset the settings could not go
    // unnoticed.
    const Settings settings{.difficulty = Difficulty::hard, .hide_story = true, .show_all_level_names = true};
    progress.run.settings = settings;
    progress.run.newer_version = true;
    progress.run.pipe_run_debug_mode = 2;
    progress.saved.coins = 200;
    progress.saved.chapter_one_cleared = 6;
    progress.saved.achievements.power_of_money = true;
    // R: 30 coins, c: three levels, 3: two achievements, 1: the shotgun.
    EXPECT_TRUE(run("key t\nline Rc310\nline 0\n"));
    // The whole record is compared, so power_of_money from the old progress has to be gone and not
    // merged with the two new achievements.
    EXPECT_EQ(progress.saved, (SavedProgress{.coins = 30,
                                             .chapter_one_cleared = 3,
                                             .chapter_two_cleared = 0,
                                             .achievements = {.math_genius = true, .close_chase = true},
                                             .purchases = {.energy_shotgun = true}}));
    EXPECT_EQ(progress.run.settings, settings);
    EXPECT_TRUE(progress.run.newer_version);
    EXPECT_EQ(progress.run.pipe_run_debug_mode, 2);
}

TEST_F(SettingsTest, BadCodeAtANewSignInKeepsTheRunsProgress) {
    const SavedProgress saved{.coins = 120,
                              .chapter_one_cleared = 5,
                              .achievements = {.math_genius = true},
                              .purchases = {.energy_shotgun = true}};
    progress.saved = saved;
    progress.run.settings.difficulty = Difficulty::easy;
    // The 1 behind the bad code stands where the network answer would be; it must neither be taken
    // as that answer nor stay in the input.
    script("key t\nline Q5000 1\nline /help\n");
    int status = play([&] { settings_screen(game()); });
    EXPECT_EQ(status, -1);  // the game goes on
    EXPECT_GBK_HAS(screen(), "读入存档码错误,代码:0x01\n");
    EXPECT_GBK_LACKS(transcript(), "是否允许游戏访问您的网络");
    EXPECT_EQ(progress.saved, saved);
    EXPECT_EQ(progress.run.settings.difficulty, Difficulty::easy);
    // What was typed after the bad code is not taken as the next input.
    std::string next;
    EXPECT_TRUE(console().input.read_word(next));
    EXPECT_EQ(next, "/help");
}

}  // namespace
}  // namespace qbx::test
