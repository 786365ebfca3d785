/*
 * Runs the sign-in dialogue on scripted input: a save code is read first, then the answer about
 * network access, and an answer of 1 leads to a version download. The tests check what lands in
 * progress.saved and progress.run, what the player is shown and what stays unread for the next
 * reader. A code that gives error one ends sign_in_at_start with exit code 1, while plain sign_in
 * returns false and leaves the record as it was.
 */
#include "hub/sign_in.h"

#include "support/test_support.h"

namespace qbx::test {
namespace {

class SignInTest : public GameTest {};

TEST_F(SignInTest, ShowsThePromptInColour) {
    auto& t = script("");
    play([&] { sign_in_at_start(game()); });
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
        int coins, chapter_one;
        bool network_allowed;
        // Tells whether a download was attempted, while news tells whether its result was taken as
        // a newer version; a failed download is attempted without giving news.
        bool downloads;
        bool news;
    } cases[] = {
        {"empty progress, no network", "line Q0000\nline 0\n", 0, 0, false, false, false},
        {"both answers on one line", "line Ag100 1\ndownload 4\n", 100, 7, true, true, true},
        {"answer 2 refuses", "line Q0000\nline 2\ndownload 9\n", 0, 0, false, false, false},
        {"not a number", "line Q0000\nline yes\n", 0, 0, false, false, false},
        {"no answer at all", "line Q0000\neof\n", 0, 0, false, false, false},
        {"old version", "line Q0000\nline 1\ndownload 3.9\n", 0, 0, true, true, false},
        {"a letter counts as news", "line Q0000\nline 1\ndownload v2\n", 0, 0, true, true, true},
        {"an error page counts as news", "line Q0000\nline 1\ndownload <html>\n", 0, 0, true, true, true},
        {"a failed download", "line Q0000\nline 1\n", 0, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // newer_version stays set once raised, so a row without news needs a fresh record.
        progress = {};
        auto& t = script(c.session);
        // Sign-in came back without ending the game; with error one the same call gives 1.
        EXPECT_EQ(play([&] { sign_in_at_start(game()); }), -1);
        EXPECT_EQ(progress.saved.coins, c.coins);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.chapter_one);
        EXPECT_EQ(progress.run.network_allowed, c.network_allowed);
        EXPECT_EQ(progress.run.newer_version, c.news);
        EXPECT_EQ(t.transcript().find("! download https://") != std::string::npos, c.downloads);
        EXPECT_EQ(t.screen(), "");  // cleared on return
        // Neither the word yes nor the end of input may leave the reader in a failed state, which
        // would block later reads.
        EXPECT_FALSE(console().input.failed());
    }
}

TEST_F(SignInTest, ANonNumberAnswerLeavesTheNextLineReadable) {
    // The word abc fails as a number; def must go with it, or the read below would return def.
    script("line Q0000\nline abc def\nline next\n");
    play([&] { sign_in_at_start(game()); });
    std::string word;
    ASSERT_TRUE(console().input.read_word(word));
    EXPECT_EQ(word, "next");
}

TEST_F(SignInTest, NewsIsNeverClearedByALaterSignIn) {
    // The second sign-in refuses the network, so no download can set the flag anew.
    script("line Q0000\nline 1\ndownload 5\nline Q0000\nline 0\n");
    play([&] { sign_in_at_start(game()); });
    ASSERT_TRUE(progress.run.newer_version);
    play([&] { sign_in_at_start(game()); });
    EXPECT_TRUE(progress.run.newer_version);
}

TEST_F(SignInTest, ErrorOneEndsTheGameAtStart) {
    auto& t = script("line Qh000\n");
    EXPECT_EQ(play([&] { sign_in_at_start(game()); }), 1);
    EXPECT_GBK_HAS(t.screen(), "读入存档码错误,代码:0x01");
    EXPECT_GBK_LACKS(t.screen(), "是否允许游戏访问您的网络");
}

TEST_F(SignInTest, ErrorOneKeepsTheRecordForALaterSignIn) {
    const SavedProgress before{.coins = 70,
                               .chapter_one_cleared = 4,
                               .achievements = {.close_chase = true},
                               .purchases = {.energy_shotgun = true}};
    progress.saved = before;
    script("line Ag00h\n");
    // Starts true so that the expectation fails unless sign_in really returned false.
    bool signed_in = true;
    play([&] { signed_in = sign_in(game()); });
    EXPECT_FALSE(signed_in);
    EXPECT_TRUE(progress.saved == before);
}

// Every bad character is told in red for a second: the flag characters in
// their order, then the level characters.
TEST_F(SignInTest, DecodingErrorsAreRedAndWaitASecondEach) {
    // Q00 lacks its last two characters: one is told as a bad flag, the other as a bad level
    // character, which makes two seconds in all. Two bad flags alone do not raise error 0x01.
    struct Case {
        const char* code;
        std::string told;
        long long ms;
    } cases[] = {
        {"Q0?0h", "{12}读入数据错误,请检查你的输入\n{12}读入存档码错误,代码:0x01\n", 2000},
        {"Q0??0", "{12}读入数据错误,请检查你的输入\n{12}读入数据错误,请检查你的输入\n", 2000},
        {"Q00", "{12}读入数据错误,请检查你的输入\n{12}读入存档码错误,代码:0x01\n", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto& t = script(std::string("line ") + c.code + "\n");
        play([&] { sign_in(game()); });
        EXPECT_GBK_HAS(t.screen_colors(), std::string("{9}初始存档码:Q0000\n") + c.code + "\n" + c.told);
        EXPECT_EQ(t.now_ms(), c.ms);
        EXPECT_EQ(t.attribute(), 7);
    }
}

}  // namespace
}  // namespace qbx::test
