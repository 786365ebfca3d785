#include "hub/main_menu.h"

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "hub/screens.h"
#include "progress/progress.h"
#include "progress/save_code.h"
#include "progress/sign_in.h"

namespace qbx {
namespace {

void draw_menu(Terminal& handle) {
    cls();
    logo(handle);
    put(handle, GREY, "请选择想要游玩的章节:\n");
    if (cs[1] <= 6)
        put(handle, BRIGHT_RED, "第一章节:矩阵探秘(冒险中)\n");
    else
        put(handle, BRIGHT_GREEN, "第一章节:矩阵探秘(已通关)\n");
    if (cs[1] <= 6)
        put(handle, GREY, "第二章节:暂未解锁(" + std::to_string(cs[1]) + "/7)\n");
    else if (cs[2] <= 0)
        put(handle, BRIGHT_RED, "第二章节:管道追踪(冒险中)\n");
    else
        put(handle, BRIGHT_GREEN, "第二章节:管道追踪(已通关)\n");
    put(handle, GREY, "第三章节:暂未解锁(" + std::to_string(cs[1] + cs[2]) + "/16)\n");
    colorclear(handle);
    put(handle, "成就列表:按下数字9查看\n");
    put(handle, DARK_YELLOW, "按字母S进入老墨的良心商店!\n\n");
    put(handle, BRIGHT_BLUE, "想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!\n");
    put(handle, BRIGHT_YELLOW, "冷知识:按下Ctrl+E即可进入控制台!\n");
    put(handle, BRIGHT_MAGENTA, "按数字0对游戏进度进行存档\n温馨提示:存档码输错了怎么办?进入控制台进行调整!\n\n");
    if (news == 0)
        put(handle, BRIGHT_YELLOW, "已是最新版本");
    else
        put(handle, BRIGHT_RED, "发现更新版本(请前往官网更新!)\n");
    put(handle, "\n");
    colorclear(handle);
}

void save_key(Terminal& handle) {
    std::string code = out(coin, cs[1], cs[2], ac, shop);
    if (save_progress(handle, code)) put(handle, RED, "./file/userdata.txt修改已生效:" + code + "\n");
    colorclear(handle);
    wait(1);
}

}  // namespace

void menu_pass(Terminal& handle, Terminal& window) {
    std::srand(static_cast<unsigned>(handle.clock_seconds()));
    draw_menu(handle);
    pause();
    // Independent tests: a key still held when a screen returns can open
    // the next screen in the same pass.
    if (key_down('0')) save_key(handle);
    if (key_down('9')) cls(), atimet(handle);
    if (Ctrl_E()) cls(), ctrl(handle, window);
    if (exit()) cls(), notice(handle);
    if (key_down('1')) cls(), ch_case1(handle);
    if (key_down('2') && cs[1] > 6) cls(), ch_case2(handle);
    if (key_down('C')) cls(), cmd(handle);
    if (key_down('G')) handle.open_url(download_page_url());
    if (key_down('S')) cls(), shop_list(handle);
}

void main(Terminal& handle, Terminal& window) {
    cs[0] = cs[1] = cs[2] = 0;
    read(handle);
    cursor(handle, false);
    for (;;) menu_pass(handle, window);
}

}  // namespace qbx
