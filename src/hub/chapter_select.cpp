// The chapter menus between the main menu and the levels: every level in
// the colour of its state, and the launch screen that counts down into it.
#include <string>

#include "console/console.h"
#include "hub/screens.h"
#include "levels/catalog.h"

namespace qbx {
namespace {

constexpr const char* CTRL_Z_TIP = "温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!\n";

struct Mode {
    const char* name;
    int colour;
};
// The order has to match Level::rating, since one index picks from both.
constexpr Mode MODES[] = {{"简单模式", BRIGHT_GREEN}, {"普通模式", BRIGHT_YELLOW}, {"困难模式", BRIGHT_RED}};

// Difficulties count from 1 and the tables from 0, so 2 picks the normal entries at index 1. A
// value outside 1 to 3 would index past the tables.
int mode_index(Difficulty mode) { return static_cast<int>(mode) - 1; }

void level_line(Console& console, const Progress& progress, const Level& level) {
    if (cleared(progress.saved, level))
        put(console, BRIGHT_GREEN, level.cleared);
    else if (playable(progress.saved, level))
        put(console, BRIGHT_RED, level.in_progress);
    else
        put(console, GREY, progress.run.settings.show_all_level_names ? level.cleared : level.locked);
    put(console, "\n");
}

// The player lands in the main menu when the level returns: the caller
// returns at once.
void launch(Game game, const Level& level) {
    Console& console = game.console;
    const int mode = mode_index(difficulty(game));
    clear_screen(console);
    draw_logo(console);
    put(console, level.cleared);
    put(console, "\n");
    put(console, GREY, "当前难度:");
    put(console, MODES[mode].colour, MODES[mode].name);
    put(console, "\n");
    put(console, BRIGHT_MAGENTA, level.rating[mode]);
    put(console, "\n");
    put(console, CYAN, "游戏将在3秒后开始\n");
    if (level.launch_note) put(console, level.launch_note);
    sleep_seconds(console, 3);
    level.entry(game);
}

void draw_chapter(Console& console, const Progress& progress, const Chapter& chapter) {
    clear_screen(console);
    put(console, GREY, "开始冒险吧!\n");
    reset_colour(console);
    for (const Level& level : levels_of(chapter)) level_line(console, progress, level);
    if (chapter.challenge_named) {
        const bool named = progress.run.settings.show_all_level_names;
        put(console, GREY, named ? chapter.challenge_named : chapter.challenge_hidden);
        put(console, "\n");
    }
    put(console, "\n");
    put(console, BRIGHT_MAGENTA, CTRL_Z_TIP);
    put(console, BRIGHT_BLUE, std::string(chapter.key_hint) + "\n小贴士:单击按键B即可返回首页!\n\n");
    reset_colour(console);
}

}  // namespace

void chapter_screen(Game game, const Chapter& chapter) {
    Console& console = game.console;
    for (;;) {
        draw_chapter(console, game.progress, chapter);
        wait_for_key(console);
        // First match wins, in the order of the levels, then B; the key of a
        // locked level only redraws the menu.
        for (const Level& level : levels_of(chapter))
            if (key_down(console, level.key) && playable(game.progress.saved, level)) return launch(game, level);
        if (key_down(console, 'B')) return;
    }
}

}  // namespace qbx
