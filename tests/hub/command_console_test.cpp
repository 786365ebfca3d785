/*
 * Types commands into the hub's console screen and checks the replies, their colours and the debug
 * mode they set. A reply waits for a key before the console asks again, so a script needs a key
 * after each command it wants to get past. Input is taken word by word: words left over on a line
 * are answered as further commands, or stay for whoever reads next once the console has closed.
 */
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/input.h"
#include "hub/hub_test.h"
#include "hub/screens.h"
#include "progress/progress.h"

namespace qbx::test {
namespace {

class CommandConsoleTest : public HubTest {};

const std::string PROMPT = "{8}控制台(请输入指令)\n";
const std::string UNKNOWN = "{4}error:该指令不存在,请检查你的拼写\n{4}/help:帮助列表\n";

TEST_F(CommandConsoleTest, RepliesInTheirColours) {
    // Commands must match exactly, capitals and slash included. The help text lists /test-2-8-1,
    // but the form that is accepted is /test2-8-1.
    struct Case {
        std::string typed;
        std::string reply;  // with colour marks, after the empty line
        int debug_mode;     // progress.run.pipe_run_debug_mode afterwards
    };
    const Case cases[] = {
        {"/help",
         "{2}/help列表:\n/help:查看此帮助信息\n/exit:退出终端\n/psw:查看游戏存档码规则\n"
         "/versions:查看当前游戏版本\n/mods:查看当前安装的插件\n/compile:查看当前版本的编译日志\n"
         "/test-2-8-1/2/3:打开第八关的调试1/2/3模式\n",
         0},
        {"/psw",
         "{13}存档码规则:\n{13}1.金币\n{13}2.第一章节通过的关卡数(abcdef)\n{13}3.完成的成就数量(1,2,4,8)计数\n"
         "{13}4.商店的购买情况\n{13}5.第二章节通过的关卡数(abcdef)\n\n{13}test:1a2a3a4a/Pg73a\n",
         0},
        {"/versions", "{12}当前游戏版本:v1.1.1\n{12}提示:输入/compile查看当前版本编译日志\n", 0},
        {"/compile", "{10}编译:v1.1.1.142\n", 0},
        {"/mods", "{13} 当前游戏配置的mod列表:\n- v1.1-qbx-main\n", 0},
        {"/test2-8-1", "{6}已打开2-8的调试模式1\n{6}返回:Okay\n", 1},
        {"/test2-8-2", "{6}已打开2-8的调试模式2\n{6}返回:Okay\n", 2},
        {"/test2-8-3", "{6}已打开2-8的调试模式3\n{6}返回:Okay\n", 3},
        {"/EXIT", UNKNOWN, 0},
        {"exit", UNKNOWN, 0},
        {"/Help", UNKNOWN, 0},
        {"/test-2-8-1", UNKNOWN, 0},  // the form the help shows
        {"/test2-8-4", UNKNOWN, 0},
        {"你好", UNKNOWN, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Starts each row from debug mode 0, so a 0 afterwards shows that this command did not set
        // it.
        progress = {};
        auto& t = script("line " + utf8(k.typed) + "\n");                // scripts are UTF-8
        EXPECT_FALSE(returns([&] { command_console_screen(game()); }));  // waits for a key after the reply
        EXPECT_GBK_EQ(colors(), PROMPT + k.typed + "\n\n" + k.reply);
        EXPECT_EQ(t.attribute(), WHITE);
        EXPECT_EQ(progress.run.pipe_run_debug_mode, k.debug_mode);
    }
}

TEST_F(CommandConsoleTest, ExitLeavesAtOnceWithTheCursorShown) {
    auto& t = script("line /exit\n");
    // Hidden beforehand, so that the check below can only pass if the screen shows the cursor
    // itself.
    t.set_cursor_visible(false);
    EXPECT_TRUE(returns([&] { command_console_screen(game()); }));
    EXPECT_TRUE(t.cursor_visible());
    // Other commands pause for a key after the reply; /exit must not.
    EXPECT_GBK_LACKS(transcript(), "pause");
}

TEST_F(CommandConsoleTest, TwoCommandsOnOneLineAreAnsweredInTurn) {
    // One key for two replies: it closes the first, and the run is cut off at the second, which
    // leaves that reply on the screen.
    script("line /versions /compile\nkey x\n");
    EXPECT_FALSE(returns([&] { command_console_screen(game()); }));
    // One line typed, two answers each waiting for a key.
    std::vector<std::string> dumps;
    std::istringstream lines(transcript());
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("--- ")) dumps.push_back(line);
    // A single line read followed by two pauses shows that the second command came from the words
    // still waiting, not from new typing.
    EXPECT_THAT(dumps, ::testing::ElementsAre("--- 1 line 0ms", "--- 2 pause 0ms", "--- 3 pause 0ms"));
    EXPECT_GBK_HAS(transcript(), "/versions /compile\n\n当前游戏版本:v1.1.1\n提示:输入/compile查看当前版本编译日志\n");
    // The second answer comes on a cleared screen without new typing.
    EXPECT_GBK_EQ(colors(), PROMPT + "\n{10}编译:v1.1.1.142\n");
}

TEST_F(CommandConsoleTest, TheLastDebugModeChosenStays) {
    // Each x closes a reply so that the next command can be typed; mode 1 then replaces mode 3.
    script("line /test2-8-3\nkey x\nline /test2-8-1\nkey x\nline /exit\n");
    EXPECT_TRUE(returns([&] { command_console_screen(game()); }));
    EXPECT_EQ(progress.run.pipe_run_debug_mode, 1);
}

TEST_F(CommandConsoleTest, EndOfInputLeavesTheConsole) {
    // The input ends once before any command and once after an answered one.
    for (const char* session : {"eof\n", "line /help\nkey x\neof\n"}) {
        SCOPED_TRACE(session);
        script(session);
        EXPECT_TRUE(returns([&] { command_console_screen(game()); }));
        // The end of input must not leave the shared input in a failed state, or later readers
        // would fail as well.
        EXPECT_FALSE(console().input.failed());
        EXPECT_GBK_EQ(colors(), PROMPT);
    }
}

TEST_F(CommandConsoleTest, WordsLeftAfterExitWaitForTheNextReader) {
    script("line /exit /psw\n");
    EXPECT_TRUE(returns([&] { command_console_screen(game()); }));
    std::string next;
    // The word after /exit is still in the input and is read without another scripted line.
    EXPECT_TRUE(console().input.read_word(next));
    EXPECT_EQ(next, "/psw");
}

}  // namespace
}  // namespace qbx::test
