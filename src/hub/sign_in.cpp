#include "hub/sign_in.h"

#include "console/console.h"
#include "platform/exit_status.h"
#include "progress/save_code.h"
#include "progress/version_file.h"

namespace qbx {
namespace {

// A red line, a second to read it, then white again.
void tell_error(Console& console, const char* text) {
    put(console, BRIGHT_RED, text);
    sleep_seconds(console, 1);
    reset_colour(console);
}

// The flag characters are told first, in the order of the code, then the
// level characters; true when those refuse the code (error 0x01).
bool tell_decoding_errors(Console& console, const DecodedCode& decoded) {
    for (bool bad : {decoded.bad_achievements, decoded.bad_purchases})
        if (bad) tell_error(console, "读入数据错误,请检查你的输入\n");
    if (!decoded.bad_level_count) return false;
    tell_error(console, "读入存档码错误,代码:0x01\n");
    return true;
}

}  // namespace

bool sign_in(Game game) {
    Console& console = game.console;
    TypedInput& input = console.input;
    show_cursor(console, true);
    clear_screen(console);
    draw_logo(console);
    put(console, GREY, "离线登录\n");
    put(console, BRIGHT_GREEN, "请输入读档码(./file/userdata.txt)\n");
    put(console, BRIGHT_BLUE, "初始存档码:" + save_code({}) + "\n");
    reset_colour(console);

    std::string code;
    input.read_word(code);
    if (input.failed()) input.drop_line();  // end of input: an empty code
    DecodedCode decoded = decode_save_code(code);
    if (tell_decoding_errors(console, decoded)) return false;
    game.progress.saved = decoded.saved;

    put(console, BRIGHT_GREEN, "是否允许游戏访问您的网络?(0否/1是)\n");
    reset_colour(console);
    int answer = 0;
    bool answered = input.read_int(answer);
    if (!answered) input.drop_line();
    ThisRun& run = game.progress.run;
    run.network_allowed = answered && answer == 1;

    clear_screen(console);
    put(console, BRIGHT_GREEN, "资源加载中,请稍候...");
    if (run.network_allowed && newer_version_announced(console.terminal, game.folder, version_url()))
        run.newer_version = true;
    clear_screen(console);
    return true;
}

void sign_in_at_start(Game game) {
    if (!sign_in(game)) throw platform::GameExit{platform::exit_status::failed, "读入存档码错误,代码:0x01"};
}

bool newer_version_announced(Terminal& terminal, const platform::SaveFolder& folder, const std::string& url) {
    terminal.download(url, folder.path_of(VERSION_FILE).string());
    return announces_news(version_line(folder.read_start(VERSION_FILE, VERSION_LINE_LIMIT)));
}

}  // namespace qbx
