/*
 * Plays the sign-in dialogue against scripted sessions and checks the screen and the global
 * progress it leaves behind. script() prepares the typed lines and downloads, then play() runs
 * read() or sign_in() on them. The save code is read first, then the answer about the network, and
 * answer 1 starts a download that can set news. A code with a bad level count stops the dialogue
 * before the network question.
 */
#include "progress/sign_in.h"

#include "console/input.h"
#include "progress/progress.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class SignInTest : public GameTest {};

TEST_F(SignInTest, ShowsThePromptInColour) {
    auto& t = script("");
    // With no line to read, the dialogue gets no further than its first prompt, so that screen is
    // still there to compare.
    play([&] { read(t); });
    EXPECT_GBK_EQ(t.screen_colors(),
                  "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\n"
                  "{8}离线登录\n"
                  "{10}请输入读档码(./file/userdata.txt)\n"
                  "{9}初始存档码:Q0000\n");
    EXPECT_TRUE(t.cursor_visible());
}

TEST_F(SignInTest, AnswersAndDownloads) {
    struct Case {
        const char* name;
        std::string session;
        int coin, cs1, ly;
        bool downloads;
        int news;
    } cases[] = {
        {"empty progress, no network", "line Q0000\nline 0\n", 0, 0, 0, false, 0},
        {"both answers on one line", "line Ag100 1\ndownload 4\n", 100, 7, 1, true, 1},
        {"answer 2 refuses", "line Q0000\nline 2\ndownload 9\n", 0, 0, 2, false, 0},
        {"not a number", "line Q0000\nline yes\n", 0, 0, 0, false, 0},
        {"no answer at all", "line Q0000\neof\n", 0, 0, 0, false, 0},
        {"old version", "line Q0000\nline 1\ndownload 3.9\n", 0, 0, 1, true, 0},
        {"a letter counts as news", "line Q0000\nline 1\ndownload v2\n", 0, 0, 1, true, 1},
        {"an error page counts as news", "line Q0000\nline 1\ndownload <html>\n", 0, 0, 1, true, 1},
        {"a failed download", "line Q0000\nline 1\n", 0, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals outlive a case, and signing in does not clear news, so a 1 would leak into
        // the next case.
        reset_progress();
        auto& t = script(c.session);
        // Here -1 means read() came back by itself; a bad level count gives 1 instead.
        EXPECT_EQ(play([&] { read(t); }), -1);
        EXPECT_EQ(coin, c.coin);
        EXPECT_EQ(cs[1], c.cs1);
        EXPECT_EQ(ly, c.ly);
        EXPECT_EQ(news, c.news);
        // Looks for the attempt, not its success: a failed download counts here too.
        EXPECT_EQ(t.transcript().find("! download https://") != std::string::npos, c.downloads);
        EXPECT_EQ(t.screen(), "");  // cleared on return
        EXPECT_FALSE(input_failed());
    }
}

TEST_F(SignInTest, ANonNumberAnswerLeavesTheNextLineReadable) {
    auto& t = script("line Q0000\nline abc def\nline next\n");
    // The rest of the bad answer's line, "def", must go as well, or read_word would return it.
    play([&] { read(t); });
    std::string word;
    ASSERT_TRUE(read_word(word));
    EXPECT_EQ(word, "next");
}

TEST_F(SignInTest, NewsIsNeverClearedByALaterSignIn) {
    auto& t = script("line Q0000\nline 1\ndownload 5\nline Q0000\nline 0\n");
    play([&] { read(t); });
    ASSERT_EQ(news, 1);
    play([&] { read(t); });
    EXPECT_EQ(news, 1);
}

TEST_F(SignInTest, ErrorOneEndsTheGameAtStart) {
    auto& t = script("line Qh000\n");
    EXPECT_EQ(play([&] { read(t); }), 1);
    EXPECT_GBK_HAS(t.screen(), "读入存档码错误,代码:0x01");
    EXPECT_GBK_LACKS(t.screen(), "是否允许游戏访问您的网络");
}

TEST_F(SignInTest, ErrorOneKeepsTheRecordForALaterSignIn) {
    // Each value differs from what the code holds (100 coins, 7 levels, no flags), so a partly
    // applied record would show.
    coin = 70, cs[1] = 4, ac[1] = 1, shop[0] = 1;
    auto& t = script("line Ag00h\n");
    bool signed_in = true;
    play([&] { signed_in = sign_in(t); });
    EXPECT_FALSE(signed_in);
    EXPECT_EQ(coin, 70);
    EXPECT_EQ(cs[1], 4);
    EXPECT_EQ(ac[1], 1);
    EXPECT_EQ(shop[0], 1);
}

}  // namespace
}  // namespace qbx::test
