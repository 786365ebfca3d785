// The chapter menus between the main menu and the levels: every level in
// the colour of its state, and the launch screen that counts down into it.
#include "console/console.h"
#include "hub/screens.h"
#include "levels/levels.h"

namespace qbx {
namespace {

// One row of a chapter menu. The same row supplies the menu line, the key that starts the level
// and the launch screen, so a level's texts and its entry function stay together. The locked text
// is empty where the row is never drawn as locked, as for level 1, which is playable with nothing
// cleared.
struct Level {
    int number;
    void (*entry)(Game);
    int key;
    const char* cleared;      // also the launch screen's title
    const char* in_progress;
    const char* locked;
    const char* rating[3];    // by difficulty: easy, normal, hard
};

// The chapter-one key is the level number plus 3 (level 7 wraps to 0).
const Level CHAPTER_ONE[] = {
    {1, play_level1, '4', "第一关:初探矩阵", "第一关:初探矩阵(冒险中)", "",
     {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"}},
    {2, play_level2, '5', "第二关:千万别手欠!", "第二关:千万别手欠!(冒险中)", "第二关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"}},
    {3, play_level3, '6', "第三关:我的密码!", "第三关:我的密码!(冒险中)", "第三关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"}},
    {4, play_level4, '7', "第四关:两面夹击", "第四关:两面夹击(冒险中)", "第四关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"}},
    {5, play_level5, '8', "第五关:天黑请闭眼", "第五关:天黑请闭眼(冒险中)", "第五关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"}},
    {6, play_level6, '9', "第六关:防不胜防!", "第六关:防不胜防!(冒险中)", "第六关:暂未解锁",
     {"综合难度:1.1 坑人指数:1.1", "综合难度:1.2 坑人指数:1.2", "综合难度:1.2 坑人指数:1.2"}},
    {7, play_level7, '0', "第七关:千万别手欠2(boss!)", "第七关:千万别手欠2(boss挑战中!)", "第七关:暂未解锁",
     {"综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????"}},
};

// The chapter-two key is the level number minus 4.
const Level PIPE_RUN = {8, play_level8, '4', "第八关:计算小能手", "第八关:计算小能手(冒险中)", "",
                        {"综合难度:1.3 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4"}};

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

// Progress is a single count, so levels are cleared strictly in order: a count of 3 means levels 1
// to 3 are cleared, level 4 is playable and level 5 is locked.
bool cleared(const Progress& progress, const Level& level) {
    return progress.saved.chapter_one_cleared >= level.number;
}
// Also true for cleared levels, which can therefore be played again.
bool playable(const Progress& progress, const Level& level) {
    return progress.saved.chapter_one_cleared >= level.number - 1;
}

void level_line(Console& console, const Progress& progress, const Level& level) {
    // This test has to come before playable, which holds for cleared levels too and would show
    // them as in progress.
    if (cleared(progress, level))
        put(console, BRIGHT_GREEN, level.cleared);
    else if (playable(progress, level))
        put(console, BRIGHT_RED, level.in_progress);
    else
        put(console, GREY, progress.run.settings.show_all_level_names ? level.cleared : level.locked);
    // The colour of the state is left set; the next line sets its own, and the menu resets it at
    // the end.
    put(console, "\n");
}

// The player lands in the main menu when the level returns: the caller
// returns at once.
void launch(Game game, const Level& level) {
    Console& console = game.console;
    // Read once, so that the mode's name and the rating shown belong to the same difficulty.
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
    if (level.number == 7) put(console, "提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!\n");
    // The screen stays up for the whole wait, and no key is polled during it.
    sleep_seconds(console, 3);
    // The level runs to its end inside this call.
    level.entry(game);
}

void draw_chapter_one(Console& console, const Progress& progress) {
    clear_screen(console);
    put(console, GREY, "开始冒险吧!\n");
    reset_colour(console);
    for (const Level& level : CHAPTER_ONE) level_line(console, progress, level);
    // Text only: this entry has no row in CHAPTER_ONE, so no key starts it, and the setting
    // changes just its wording.
    put(console, GREY,
        progress.run.settings.show_all_level_names ? "挑战关卡I:拼手速大战!(敬请期待)" : "挑战关卡I:暂未制作,敬请期待!");
    put(console, "\n\n");
    put(console, BRIGHT_MAGENTA, CTRL_Z_TIP);
    put(console, BRIGHT_BLUE, "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!\n\n");
    reset_colour(console);
}

void draw_chapter_two(Console& console, const Progress& progress) {
    clear_screen(console);
    put(console, GREY, "开始冒险吧!\n");
    reset_colour(console);
    // Chapter two has its own count, so cleared() does not serve here: it would compare level
    // number 8 with the chapter-one count.
    if (progress.saved.chapter_two_cleared > 0)
        put(console, BRIGHT_GREEN, PIPE_RUN.cleared);
    else
        put(console, BRIGHT_RED, PIPE_RUN.in_progress);
    put(console, "\n\n");
    put(console, BRIGHT_MAGENTA, CTRL_Z_TIP);
    put(console, BRIGHT_BLUE, "如果想游玩关卡,请按下关卡编号-4对应的数字按键\n小贴士:单击按键B即可返回首页!\n\n");
    reset_colour(console);
}

}  // namespace

// Redraws the menu after each key until a playable level is launched or B is held. Launching also
// leaves the screen, so a finished level does not come back to this loop.
void chapter_one_screen(Game game) {
    Console& console = game.console;
    for (;;) {
        draw_chapter_one(console, game.progress);
        // The wait has to come before the polls: key_down only reports what is held at that
        // moment, and without the wait the loop would keep redrawing.
        wait_for_key(console);
        // First match wins, in the order 4, 5, 6, 7, 8, 9, 0, B; the key of a
        // locked level only redraws the menu.
        for (const Level& level : CHAPTER_ONE)
            if (key_down(console, level.key) && playable(game.progress, level)) return launch(game, level);
        if (key_down(console, 'B')) return;
    }
}

// Works like the chapter-one screen with a single level. Chapter-one progress is not checked here,
// so reaching this screen is enough to launch the level.
void chapter_two_screen(Game game) {
    Console& console = game.console;
    for (;;) {
        draw_chapter_two(console, game.progress);
        wait_for_key(console);
        if (key_down(console, PIPE_RUN.key)) return launch(game, PIPE_RUN);
        if (key_down(console, 'B')) return;
    }
}

}  // namespace qbx
