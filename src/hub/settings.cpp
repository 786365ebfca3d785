// The settings console (控制台): difficulty on page 1, story and level-name
// display on page 2, and a new sign-in to correct a mistyped save code.
#include "console/console.h"
#include "hub/screens.h"
#include "hub/sign_in.h"

namespace qbx {
namespace {

enum class Next { stay, other_page, leave };

void difficulty_line(Console& console, const Settings& settings, int colour, Difficulty mode, const char* name) {
    put(console, colour, name);
    if (settings.difficulty == mode) put(console, "(已选择)");
    put(console, "\n");
}

void draw_difficulty_page(Console& console, const Settings& settings) {
    put(console, GREY, "控制台(第1页)\n");
    difficulty_line(console, settings, BRIGHT_GREEN, Difficulty::easy, "1.简单模式");
    difficulty_line(console, settings, BRIGHT_YELLOW, Difficulty::normal, "2.普通模式");
    difficulty_line(console, settings, BRIGHT_RED, Difficulty::hard, "3.困难模式");
    put(console, MAGENTA, "4.噩梦模式(未开发)\n");
    put(console, GREY, "按下对应数字调整难度\n\n");
    put(console, BRIGHT_MAGENTA, "温馨提示:如果想重新输入存档码,请按下字符T\n\n");
    put(console, BRIGHT_BLUE, "D->下一页\n单击B返回首页\n");
}

void draw_display_page(Console& console, const Settings& settings) {
    put(console, GREY, "控制台(第2页)\n");
    put(console, BRIGHT_GREEN, "游戏剧情设置:剧情显示调节(0/1)\n");
    put(console, BRIGHT_RED, !settings.hide_story ? "目前状态:显示剧情\n" : "目前状态:不显示剧情\n");
    put(console, BRIGHT_GREEN, "游戏设置:关卡名显示调节(y/n)\n");
    put(console, BRIGHT_RED,
        !settings.show_all_level_names ? "目前状态:只显示已通过的关卡\n\n" : "目前状态:显示所有关卡\n\n");
    put(console, BRIGHT_BLUE, "A<-上一页\n单击B返回首页\n");
}

// A bad code (error 0x01) must not cost the player the progress of this
// run: sign_in leaves the record as it was, and the rest of the typed line
// (a network answer typed after the code) is not left for the next reader.
void sign_in_again(Game game) {
    if (!sign_in(game)) game.console.input.drop_line();
}

Next difficulty_keys(Game game) {
    Console& console = game.console;
    Settings& settings = game.progress.run.settings;
    // clang-format off
    if (key_down(console, '1')) { settings.difficulty = Difficulty::easy; return Next::stay; }
    if (key_down(console, '2')) { settings.difficulty = Difficulty::normal; return Next::stay; }
    if (key_down(console, '3')) { settings.difficulty = Difficulty::hard; return Next::stay; }
    // clang-format on
    if (key_down(console, 'D')) return Next::other_page;
    if (key_down(console, 'B')) return Next::leave;
    if (key_down(console, 'T')) {
        sign_in_again(game);
        return Next::leave;
    }
    coming_soon_box(console);
    return Next::stay;
}

Next display_keys(Console& console, Settings& settings) {
    // clang-format off
    if (key_down(console, '0')) { settings.hide_story = false; return Next::stay; }
    if (key_down(console, '1')) { settings.hide_story = true; return Next::stay; }
    if (key_down(console, 'Y')) { settings.show_all_level_names = true; return Next::stay; }
    if (key_down(console, 'N')) { settings.show_all_level_names = false; return Next::stay; }
    // clang-format on
    if (key_down(console, 'A')) return Next::other_page;
    if (key_down(console, 'B')) return Next::leave;
    return Next::stay;
}

}  // namespace

void settings_screen(Game game) {
    Console& console = game.console;
    Settings& settings = game.progress.run.settings;
    int page = 1;
    for (;;) {
        clear_screen(console);
        if (page == 1)
            draw_difficulty_page(console, settings);
        else
            draw_display_page(console, settings);
        reset_colour(console);
        wait_for_key(console);
        Next next = page == 1 ? difficulty_keys(game) : display_keys(console, settings);
        if (next == Next::leave) return;
        if (next == Next::other_page) page = 3 - page;
    }
}

}  // namespace qbx
