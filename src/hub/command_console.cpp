// The command console (控制台(请输入指令)): typed slash commands, one word at
// a time, each answered in its colour.
#include <string>
#include <vector>

#include "console/console.h"
#include "hub/screens.h"
#include "progress/save_code.h"
#include "progress/version_file.h"

namespace qbx {
namespace {

struct Segment {
    int colour;
    std::string text;
};

struct Reply {
    const char* command;
    std::vector<Segment> text;
    int debug_mode = 0;  // the debug mode of the pipe run the command turns on
};

// The replies are laid out at the first command typed, not at every start
// of the game.
const Reply& reply_to(const std::string& command) {
    // A finished game with every purchase, as an example of the code's layout.
    static const std::string SAMPLE_CODE = std::string(1, COIN_TENS_DIGITS[9]) + "g73a";
    // command | reply in its colours | debug mode
    static const Reply REPLIES[] = {
        {"/help",
         {{GREEN, "/help列表:\n"},
          {WHITE,
           "/help:查看此帮助信息\n/exit:退出终端\n/psw:查看游戏存档码规则\n/versions:查看当前游戏版本\n"
           "/mods:查看当前安装的插件\n/compile:查看当前版本的编译日志\n"
           "/test-2-8-1/2/3:打开第八关的调试1/2/3模式"}}},
        {"/psw",
         {{BRIGHT_MAGENTA,
           "存档码规则:\n1.金币\n2.第一章节通过的关卡数(abcdef)\n3.完成的成就数量(1,2,4,8)计数\n"
           "4.商店的购买情况\n5.第二章节通过的关卡数(abcdef)\n\ntest:1a2a3a4a/" +
               SAMPLE_CODE}}},
        {"/versions",
         {{BRIGHT_RED, std::string("当前游戏版本:v") + GAME_VERSION + "\n提示:输入/compile查看当前版本编译日志"}}},
        {"/compile", {{BRIGHT_GREEN, std::string("编译:v") + GAME_VERSION + ".142"}}},
        {"/mods", {{BRIGHT_MAGENTA, " 当前游戏配置的mod列表:\n"}, {WHITE, "- v1.1-qbx-main"}}},
        {"/test2-8-1", {{DARK_YELLOW, "已打开2-8的调试模式1\n返回:Okay"}}, 1},
        {"/test2-8-2", {{DARK_YELLOW, "已打开2-8的调试模式2\n返回:Okay"}}, 2},
        {"/test2-8-3", {{DARK_YELLOW, "已打开2-8的调试模式3\n返回:Okay"}}, 3},
    };
    static const Reply UNKNOWN = {"", {{RED, "error:该指令不存在,请检查你的拼写\n/help:帮助列表"}}};
    for (const Reply& reply : REPLIES)
        if (command == reply.command) return reply;
    return UNKNOWN;
}

// Every reply stands between an empty line and a line break.
void answer(Game game, const std::string& command) {
    Console& console = game.console;
    const Reply& reply = reply_to(command);
    if (reply.debug_mode != 0) game.progress.run.pipe_run_debug_mode = reply.debug_mode;
    put(console, "\n");
    for (const Segment& segment : reply.text) put(console, segment.colour, segment.text);
    put(console, "\n");
    reset_colour(console);
}

}  // namespace

void command_console_screen(Game game) {
    Console& console = game.console;
    show_cursor(console, true);
    for (;;) {
        clear_screen(console);
        put(console, GREY, "控制台(请输入指令)\n");
        reset_colour(console);
        std::string command;
        // At the end of input nothing more can be typed: leave as for /exit
        // instead of answering the same empty command for ever.
        if (!console.input.read_word(command)) {
            console.input.drop_line();
            return;
        }
        if (command == "/exit") return;
        answer(game, command);
        wait_for_key(console);
    }
}

}  // namespace qbx
