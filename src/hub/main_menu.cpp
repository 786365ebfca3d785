/*
 * Signs the player in once, then repeats menu passes over one console and one progress record that
 * live as long as the loop. A pass draws the menu from that record, waits for a key, then tests
 * the keys one after another and runs whatever they open. Screens that take a Game share the
 * record by reference, so what they change shows in the next drawing.
 */
#include "hub/main_menu.h"

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "hub/screens.h"
#include "hub/sign_in.h"
#include "levels/rewards.h"
#include "progress/save_code.h"
#include "progress/version_file.h"

namespace qbx {
namespace {

void draw_menu(Console& console, const Progress& progress) {
    const int chapter_one = progress.saved.chapter_one_cleared;
    const int chapter_two = progress.saved.chapter_two_cleared;
    clear_screen(console);
    draw_logo(console);
    put(console, GREY, "请选择想要游玩的章节:\n");
    // Chapter one counts as finished from 7 cleared levels: 6 still reads as in progress, with
    // chapter two locked at 6/7.
    if (chapter_one <= 6)
        put(console, BRIGHT_RED, "第一章节:矩阵探秘(冒险中)\n");
    else
        put(console, BRIGHT_GREEN, "第一章节:矩阵探秘(已通关)\n");
    if (chapter_one <= 6)
        put(console, GREY, "第二章节:暂未解锁(" + std::to_string(chapter_one) + "/7)\n");
    else if (chapter_two <= 0)
        put(console, BRIGHT_RED, "第二章节:管道追踪(冒险中)\n");
    else
        put(console, BRIGHT_GREEN, "第二章节:管道追踪(已通关)\n");
    put(console, GREY, "第三章节:暂未解锁(" + std::to_string(chapter_one + chapter_two) + "/16)\n");
    reset_colour(console);
    put(console, "成就列表:按下数字9查看\n");
    put(console, DARK_YELLOW, "按字母S进入老墨的良心商店!\n\n");
    put(console, BRIGHT_BLUE, "想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!\n");
    put(console, BRIGHT_YELLOW, "冷知识:按下Ctrl+E即可进入控制台!\n");
    put(console, BRIGHT_MAGENTA, "按数字0对游戏进度进行存档\n温馨提示:存档码输错了怎么办?进入控制台进行调整!\n\n");
    if (!progress.run.newer_version)
        put(console, BRIGHT_YELLOW, "已是最新版本");
    else
        put(console, BRIGHT_RED, "发现更新版本(请前往官网更新!)\n");
    put(console, "\n");
    reset_colour(console);
}

void save_key(Console& console, const SavedProgress& saved) {
    // The result's code field serves both branches: the text shown after a write, or what the
    // failure message is built from.
    SaveResult save_result = save(saved);
    if (save_result.written)
        put(console, RED, "./file/userdata.txt修改已生效:" + save_result.code + "\n");
    else
        tell_save_failure(console, save_result.code);
    reset_colour(console);
    // Holds the message for a second, since the next key test or the next pass may clear the
    // screen.
    sleep_seconds(console, 1);
}

}  // namespace

void menu_pass(Game game) {
    Console& console = game.console;
    std::srand(static_cast<unsigned>(console.terminal.clock_seconds()));
    draw_menu(console, game.progress);
    wait_for_key(console);
    // Independent tests: a key still held when a screen returns can open
    // the next screen in the same pass.
    if (key_down(console, '0')) save_key(console, game.progress.saved);
    // The comma keeps both calls under the one if, clearing first.
    if (key_down(console, '9')) clear_screen(console), achievements_screen(console, game.progress.saved.achievements);
    if (ctrl_chord(console, 'E')) clear_screen(console), settings_screen(game);
    if (ctrl_chord(console, 'Z')) clear_screen(console), notice_board_screen(console);
    if (key_down(console, '1')) clear_screen(console), chapter_one_screen(game);
    // Reads the count afresh, so levels cleared in the chapter one screen just above already count
    // here.
    if (key_down(console, '2') && game.progress.saved.chapter_one_cleared > 6)
        clear_screen(console), chapter_two_screen(game);
    if (key_down(console, 'C')) clear_screen(console), command_console_screen(game);
    if (key_down(console, 'G')) console.terminal.open_url(download_page_url());
    if (key_down(console, 'S')) clear_screen(console), shop_screen(game);
}

void sign_in_then_menu(Terminal& terminal) {
    Console console(terminal);
    Progress progress;
    Game game{console, progress};
    sign_in_at_start(game);
    // sign_in turned the cursor on for typing; the menu reads single keys and hides it.
    show_cursor(console, false);
    for (;;) menu_pass(game);
}

}  // namespace qbx
