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
        auto& t = script(session);
        return returns([&] { ctrl(t, t); });
    }
};

const std::string BOX = "! box 敬请期待 | 该功能暂未实现,敬请期待!";

TEST_F(SettingsTest, DifficultyPageInItsColoursWithTheMarkerOnTheCurrentMode) {
    EXPECT_TRUE(run("key b\n"));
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

    c[2] = c[3] = 1;
    EXPECT_TRUE(run("key d\nkey b\n"));
    EXPECT_GBK_HAS(screen(), "目前状态:不显示剧情\n");
    EXPECT_GBK_HAS(screen(), "目前状态:显示所有关卡\n\n");
}

struct KeyCase {
    const char* name;
    std::string session;  // ends with the console left by B
    int difficulty;       // c[1] afterwards
    bool box;             // the "not yet" message box came up
    std::string marked;   // the option shown as chosen on the last page 1
};

TEST_F(SettingsTest, DifficultyKeysInTheirOrder) {
    const KeyCase cases[] = {
        {"1 chooses easy", "key 1\nkey b\n", 1, false, "1.简单模式(已选择)"},
        {"3 chooses hard", "key 3\nkey b\n", 3, false, "3.困难模式(已选择)"},
        {"1 and 3 together: the earlier test wins", "key 1 3\nkey b\n", 1, false, "1.简单模式(已选择)"},
        {"D then A comes back with the marker kept", "key 3\nkey d\nkey a\nkey b\n", 3, false,
         "3.困难模式(已选择)"},
        {"4 is not made yet", "key 4\nkey enter\nkey b\n", 2, true, "2.普通模式(已选择)"},
        {"any other key", "key x\nkey enter\nkey b\n", 2, true, "2.普通模式(已选择)"},
        {"a key released before the poll", "tap 1\nkey enter\nkey b\n", 2, true, "2.普通模式(已选择)"},
        {"B wins over T", "key b t\n", 2, false, "2.普通模式(已选择)"},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        reset_progress();
        EXPECT_TRUE(run(k.session));
        EXPECT_EQ(c[1], k.difficulty);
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
        reset_progress();
        EXPECT_TRUE(run("key d\n" + k.keys + "key b\n"));
        EXPECT_EQ(c[2], k.story_hidden);
        EXPECT_EQ(c[3], k.all_names);
        EXPECT_GBK_HAS(screen(), "控制台(第2页)");
        EXPECT_GBK_LACKS(transcript(), "! box");
    }
}

TEST_F(SettingsTest, EveryVisitStartsOnPageOne) {
    EXPECT_TRUE(run("key d\nkey b\n"));
    EXPECT_TRUE(run("key b\n"));
    EXPECT_GBK_HAS(screen(), "控制台(第1页)");
}

TEST_F(SettingsTest, NewSignInReplacesTheProgressAndKeepsTheSettings) {
    c[1] = 3, c[2] = 1, c[3] = 1;
    news = 1;
    test_2_8 = 2;
    coin = 200, cs[1] = 6, ac[2] = 1;
    // R: 30 coins, c: three levels, 3: two achievements, 1: the shotgun.
    EXPECT_TRUE(run("key t\nline Rc310\nline 0\n"));
    EXPECT_EQ(coin, 30);
    EXPECT_EQ(cs[1], 3);
    EXPECT_EQ(cs[2], 0);
    EXPECT_EQ((std::vector<int>{ac[0], ac[1], ac[2], shop[0], shop[1]}), (std::vector<int>{1, 1, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{c[1], c[2], c[3], news, test_2_8}), (std::vector<int>{3, 1, 1, 1, 2}));
}

TEST_F(SettingsTest, BadCodeAtANewSignInKeepsTheRunsProgress) {
    coin = 120, cs[1] = 5, cs[2] = 0, ac[0] = 1, shop[0] = 1;
    c[1] = 1;
    auto& t = script("key t\nline Q5000 1\nline /help\n");
    int status = play([&] { ctrl(t, t); });
    EXPECT_EQ(status, -1);  // the game goes on
    EXPECT_GBK_HAS(screen(), "读入存档码错误,代码:0x01\n");
    EXPECT_GBK_LACKS(transcript(), "是否允许游戏访问您的网络");
    EXPECT_EQ((std::vector<int>{coin, cs[1], cs[2], ac[0], ac[1], ac[2], shop[0], shop[1], c[1]}),
              (std::vector<int>{120, 5, 0, 1, 0, 0, 1, 0, 1}));
    // What was typed after the bad code is not taken as the next input.
    std::string next;
    EXPECT_TRUE(read_word(next));
    EXPECT_EQ(next, "/help");
}

}  // namespace
}  // namespace qbx::test
