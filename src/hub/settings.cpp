// The settings console (控制台): difficulty on page 1, story and level-name
// display on page 2, and a new sign-in to correct a mistyped save code.
#include "console/console.h"
#include "console/input.h"
#include "hub/screens.h"
#include "progress/progress.h"
#include "progress/sign_in.h"

namespace qbx {
namespace {

enum class Next { stay, other_page, leave };

void difficulty_line(Terminal& handle, int colour, int mode, const char* name) {
    put(handle, colour, name);
    if (c[1] == mode) put(handle, "(已选择)");
    put(handle, "\n");
}

void draw_difficulty_page(Terminal& handle) {
    put(handle, GREY, "控制台(第1页)\n");
    difficulty_line(handle, BRIGHT_GREEN, 1, "1.简单模式");
    difficulty_line(handle, BRIGHT_YELLOW, 2, "2.普通模式");
    difficulty_line(handle, BRIGHT_RED, 3, "3.困难模式");
    put(handle, MAGENTA, "4.噩梦模式(未开发)\n");
    put(handle, GREY, "按下对应数字调整难度\n\n");
    put(handle, BRIGHT_MAGENTA, "温馨提示:如果想重新输入存档码,请按下字符T\n\n");
    put(handle, BRIGHT_BLUE, "D->下一页\n单击B返回首页\n");
}

void draw_display_page(Terminal& handle) {
    put(handle, GREY, "控制台(第2页)\n");
    put(handle, BRIGHT_GREEN, "游戏剧情设置:剧情显示调节(0/1)\n");
    put(handle, BRIGHT_RED, c[2] == 0 ? "目前状态:显示剧情\n" : "目前状态:不显示剧情\n");
    put(handle, BRIGHT_GREEN, "游戏设置:关卡名显示调节(y/n)\n");
    put(handle, BRIGHT_RED, c[3] == 0 ? "目前状态:只显示已通过的关卡\n\n" : "目前状态:显示所有关卡\n\n");
    put(handle, BRIGHT_BLUE, "A<-上一页\n单击B返回首页\n");
}

// A bad code (error 0x01) must not cost the player the progress of this
// run: sign_in leaves the record as it was, and the rest of the typed line
// (a network answer typed after the code) is not left for the next reader.
void sign_in_again(Terminal& handle) {
    if (!sign_in(handle)) cinclear();
}

Next difficulty_keys(Terminal& handle, Terminal& window) {
    if (key_down('1')) { c[1] = 1; return Next::stay; }
    if (key_down('2')) { c[1] = 2; return Next::stay; }
    if (key_down('3')) { c[1] = 3; return Next::stay; }
    if (key_down('D')) return Next::other_page;
    if (key_down('B')) return Next::leave;
    if (key_down('T')) {
        sign_in_again(handle);
        return Next::leave;
    }
    qd(window);
    return Next::stay;
}

Next display_keys() {
    if (key_down('0')) { c[2] = 0; return Next::stay; }
    if (key_down('1')) { c[2] = 1; return Next::stay; }
    if (key_down('Y')) { c[3] = 1; return Next::stay; }
    if (key_down('N')) { c[3] = 0; return Next::stay; }
    if (key_down('A')) return Next::other_page;
    if (key_down('B')) return Next::leave;
    return Next::stay;
}

}  // namespace

void ctrl(Terminal& handle, Terminal& window) {
    int page = 1;
    for (;;) {
        cls();
        if (page == 1)
            draw_difficulty_page(handle);
        else
            draw_display_page(handle);
        colorclear(handle);
        pause();
        Next next = page == 1 ? difficulty_keys(handle, window) : display_keys();
        if (next == Next::leave) return;
        if (next == Next::other_page) page = 3 - page;
    }
}

}  // namespace qbx
