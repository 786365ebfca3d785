/*
 * Runs single passes of the main menu with scripted keys held and checks the screen, the saved
 * file and the screens that open. One pass draws the menu, waits, then tests its keys one after
 * another in a fixed order, so several keys held together can each take effect. A screen opened by
 * an earlier test hands the key that closed it to the tests that follow. The last test goes
 * through the start-up path instead, from sign-in to menu.
 */
#include "hub/main_menu.h"

#include "support/test_support.h"

namespace qbx::test {
namespace {

class MainMenuTest : public GameTest {
protected:
    // One menu pass with the given keys held after the wait.
    platform::VirtualTerminal& pass(const std::string& session) {
        auto& t = script(session);
        play([&] { menu_pass(game()); });
        return t;
    }
};

const std::string LOGO = "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\n";
const std::string HINTS =
    "成就列表:按下数字9查看\n"
    "{6}按字母S进入老墨的良心商店!\n"
    "\n"
    "{9}想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!\n"
    "{14}冷知识:按下Ctrl+E即可进入控制台!\n"
    "{13}按数字0对游戏进度进行存档\n"
    "{13}温馨提示:存档码输错了怎么办?进入控制台进行调整!\n"
    "\n";

TEST_F(MainMenuTest, ShowsTheStateOfBothChaptersAndTheVersion) {
    struct Case {
        // Levels cleared in each chapter. Locked chapters show the sum against what they need: 3
        // and 0 give 3/7 and 3/16, while 7 and 1 give 8/16.
        int chapter_one, chapter_two;
        bool news;
        std::string chapters;
        std::string version;
        // clang-format off
    } cases[] = {
        {0, 0, 0,
         "{12}第一章节:矩阵探秘(冒险中)\n{8}第二章节:暂未解锁(0/7)\n{8}第三章节:暂未解锁(0/16)\n",
         "{14}已是最新版本\n"},
        {3, 0, 0,
         "{12}第一章节:矩阵探秘(冒险中)\n{8}第二章节:暂未解锁(3/7)\n{8}第三章节:暂未解锁(3/16)\n",
         "{14}已是最新版本\n"},
        {7, 0, 1,
         "{10}第一章节:矩阵探秘(已通关)\n{12}第二章节:管道追踪(冒险中)\n{8}第三章节:暂未解锁(7/16)\n",
         "{12}发现更新版本(请前往官网更新!)\n\n"},
        {7, 1, 0,
         "{10}第一章节:矩阵探秘(已通关)\n{10}第二章节:管道追踪(已通关)\n{8}第三章节:暂未解锁(8/16)\n",
         "{14}已是最新版本\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapters);
        progress.saved.chapter_one_cleared = c.chapter_one;
        progress.saved.chapter_two_cleared = c.chapter_two;
        progress.run.newer_version = c.news;
        auto& t = pass("");
        EXPECT_GBK_EQ(t.screen_colors(), LOGO + "{8}请选择想要游玩的章节:\n" + c.chapters + HINTS + c.version);
        EXPECT_EQ(t.attribute(), 7);
    }
}

TEST_F(MainMenuTest, DigitZeroSavesAndConfirmsInRed) {
    // In the code expected below, g is the seventh letter for seven levels of chapter one, 7 adds
    // up the three achievements as 1 + 2 + 4, 1 is the purchase, and the last a stands for one
    // level of chapter two.
    progress.saved = {.coins = 259,
                      .chapter_one_cleared = 7,
                      .chapter_two_cleared = 1,
                      .achievements = {.math_genius = true, .close_chase = true, .power_of_money = true},
                      .purchases = {.energy_shotgun = true}};
    auto& t = pass("key 0\n");
    EXPECT_EQ(file("userdata.txt"), "Mg71a");
    EXPECT_GBK_HAS(t.screen_colors(), "已是最新版本\n{4}./file/userdata.txt修改已生效:Mg71a\n");
    // The whole pass takes one second of the terminal's own clock, not of real time.
    EXPECT_EQ(t.now_ms(), 1000);
}

TEST_F(MainMenuTest, AFailedSaveSaysSoAndStillShowsTheCode) {
    std::filesystem::create_directory(dir_ / "userdata.txt");  // cannot be replaced by a file
    auto& t = pass("key 0\n");
    // The code is shown even though nothing was written, so the player can still note it down;
    // Q0000 is the code of fresh progress.
    EXPECT_GBK_HAS(t.screen_colors(), "{12}存档失败:无法写入./file/userdata.txt,请记下你的存档码:Q0000\n");
    EXPECT_GBK_LACKS(t.screen(), "修改已生效");
}

TEST_F(MainMenuTest, TestsRunIndependentlyInTheirOrder) {
    // Save first, then the achievements list, in one pass.
    auto& t = pass("key 0 9\n");
    auto saved = t.transcript().find("修改已生效");
    // The count in brackets matters: the menu's own hint also begins with the same words, but with
    // a colon after them.
    auto listed = t.transcript().find("成就列表(3)");
    ASSERT_NE(saved, std::string::npos);
    ASSERT_NE(listed, std::string::npos);
    EXPECT_LT(saved, listed);
}

// The key that closes a screen is still held for the tests after it in
// the same pass, and only for those.
TEST_F(MainMenuTest, AKeyThatClosesAScreenReachesTheLaterTests) {
    struct Case {
        const char* closing_key;
        const char* shown;
        bool opens;
    } cases[] = {
        {"1", "开始冒险吧!", true},   // chapter one comes after the notice board
        {"9", "成就列表(3)", false},  // the achievements came before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing_key);
        // Ctrl+Z opens the notice board, and the second key closes it while still being held for
        // the rest of the pass.
        auto& t = pass(std::string("key ctrl z\nkey ") + c.closing_key + "\n");
        // The board's footer proves that the board was open, so a row expecting nothing more
        // cannot pass just because Ctrl+Z was ignored.
        EXPECT_GBK_HAS(t.transcript(), "<- A 上一页 | 下一页 D ->");
        EXPECT_EQ(t.transcript().find(c.shown) != std::string::npos, c.opens);
    }
}

TEST_F(MainMenuTest, KeysOpenTheirScreens) {
    struct Case {
        const char* keys;
        int chapter_one;
        const char* shown;  // in the transcript, or nothing when absent
        bool opens;
    } cases[] = {
        {"ctrl s", 0, "老墨的良心商店-童叟无欺", true},  // S does not look at Ctrl
        {"2", 6, "第八关:计算小能手", false},            // chapter two still locked
        {"2", 7, "第八关:计算小能手", true},
        {"g", 0, "! open https://" QBX_WEB_HOST "/qbx/down.html", true},
        {"1", 0, "开始冒险吧!", true},
        {"c", 0, "控制台(请输入指令)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Screens opened by an earlier row may have changed the progress, so each row starts
        // afresh.
        progress = {};
        progress.saved.chapter_one_cleared = c.chapter_one;
        auto& t = pass(std::string("key ") + c.keys + "\n");
        EXPECT_EQ(t.transcript().find(c.shown) != std::string::npos, c.opens);
    }
}

TEST_F(MainMenuTest, ReseedsTheGeneratorWithTheClockEveryPass) {
    // The x opens no screen, so the generator's next number must be the first one after seeding
    // with the scripted clock.
    pass("clock 1234567\nkey x\n");
    Random seeded(1234567);
    EXPECT_EQ(random.next(), seeded.next());
}

TEST_F(MainMenuTest, StartUpSignsInAndHidesTheCursor) {
    auto& t = script("line Qc000\nline 0\n");
    // The call is given only the terminal and the folder, so the progress the menu shows has to
    // come from the typed code.
    play([&] { sign_in_then_menu(t, folder); });
    EXPECT_FALSE(t.cursor_visible());
    EXPECT_GBK_HAS(t.screen(), "请选择想要游玩的章节:");
    // The c in Qc000 is the third letter, hence three levels cleared and 3/7.
    EXPECT_GBK_HAS(t.screen(), "第二章节:暂未解锁(3/7)");
}

}  // namespace
}  // namespace qbx::test
