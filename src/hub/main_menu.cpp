/*
 * Signs the player in, then runs the main menu as an endless series of passes. Each pass draws the
 * menu from the current progress, waits for a key and then polls which keys are held to choose a
 * screen. Screens are ordinary calls, so returning from one leads back through the remaining tests
 * to a fresh drawing of the menu.
 */
#include "hub/main_menu.h"

#include <string>

#include "console/console.h"
#include "hub/screens.h"
#include "hub/sign_in.h"
#include "levels/catalog.h"
#include "levels/rewards.h"
#include "progress/save_code.h"
#include "progress/version_file.h"

namespace qbx {
namespace {

// A chapter still locked counts the levels cleared before it against the
// ones it wants.
void chapter_line(Console& console, const SavedProgress& saved, const Chapter& chapter) {
    // A locked chapter shows its title and count but not its name: with 3 levels cleared of 7
    // wanted, the line ends in (3/7).
    const std::string title = std::string(chapter.title) + ":";
    if (!is_open(saved, chapter))
        put(console, GREY,
            title + "暂未解锁(" + std::to_string(cleared_before(saved, chapter)) + "/" +
                std::to_string(wanted_to_open(chapter)) + ")\n");
    else if (finished(saved, chapter))
        put(console, BRIGHT_GREEN, title + chapter.name + "(已通关)\n");
    else
        put(console, BRIGHT_RED, title + chapter.name + "(冒险中)\n");
}

void draw_menu(Console& console, const Progress& progress) {
    clear_screen(console);
    draw_logo(console);
    put(console, GREY, "请选择想要游玩的章节:\n");
    for (const Chapter& chapter : chapters()) chapter_line(console, progress.saved, chapter);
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
    // Ends the up-to-date line, which has no break of its own; after the newer-version line it
    // leaves an empty line.
    put(console, "\n");
    reset_colour(console);
}

void save_key(Game game) {
    Console& console = game.console;
    SaveResult save_result = save(game.folder, game.progress.saved);
    if (save_result.written)
        put(console, RED, "./file/userdata.txt修改已生效:" + save_result.code + "\n");
    else
        tell_save_failure(console, save_result.code);
    reset_colour(console);
    // Holds the result on screen for a second, since the next pass clears it.
    sleep_seconds(console, 1);
}

}  // namespace

void menu_pass(Game game) {
    Console& console = game.console;
    // Seeded anew on every pass, so what a level draws at random starts from the clock at the last
    // menu drawing.
    game.random.seed(static_cast<unsigned>(console.terminal.clock_seconds()));
    draw_menu(console, game.progress);
    // The wait does not say which key came; the tests below ask for each one.
    wait_for_key(console);
    // Independent tests: a key still held when a screen returns can open
    // the next screen in the same pass.
    if (key_down(console, '0')) save_key(game);
    // The comma makes the clearing and the screen one statement, so both depend on the test. The
    // achievements list does not clear the screen itself.
    if (key_down(console, '9')) clear_screen(console), achievements_screen(console, game.progress.saved.achievements);
    if (ctrl_chord(console, 'E')) clear_screen(console), settings_screen(game);
    if (ctrl_chord(console, 'Z')) clear_screen(console), notice_board_screen(console, game.folder);
    // A chapter still to come has no key to test.
    for (const Chapter& chapter : chapters())
        if (!levels_of(chapter).empty() && key_down(console, '0' + chapter.number) &&
            is_open(game.progress.saved, chapter))
            clear_screen(console), chapter_screen(game, chapter);
    if (key_down(console, 'C')) clear_screen(console), command_console_screen(game);
    if (key_down(console, 'G')) console.terminal.open_url(download_page_url());
    if (key_down(console, 'S')) clear_screen(console), shop_screen(game);
}

void sign_in_then_menu(Terminal& terminal, const platform::SaveFolder& folder) {
    Console console(terminal);
    Progress progress;
    Random random;
    Game game{console, progress, random, folder};
    // Comes before the first pass because the menu's chapter lines are drawn from the saved
    // progress.
    sign_in_at_start(game);
    show_cursor(console, false);
    // Nothing here ends the loop: only an exception leaves it, such as the ScriptEnd the
    // benchmarks catch when a session script runs out.
    for (;;) menu_pass(game);
}

}  // namespace qbx
