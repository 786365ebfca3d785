// The chapter menus between the main menu and the levels: every level in
// the colour of its state, and the launch screen that counts down into it.
#include <algorithm>

#include "console/console.h"
#include "hub/screens.h"
#include "levels/levels.h"
#include "progress/progress.h"

namespace qbx {
namespace {

struct Level {
    int number;
    void (*entry)(Terminal&);
    int key;
    const char* cleared;      // also the launch screen's title
    const char* in_progress;
    const char* locked;
    const char* rating[3];    // by difficulty: easy, normal, hard
};

// The chapter-one key is the level number plus 3 (level 7 wraps to 0).
const Level CHAPTER_ONE[] = {
    {1, case1, '4', "第一关:初探矩阵", "第一关:初探矩阵(冒险中)", "",
     {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"}},
    {2, case2, '5', "第二关:千万别手欠!", "第二关:千万别手欠!(冒险中)", "第二关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"}},
    {3, case3, '6', "第三关:我的密码!", "第三关:我的密码!(冒险中)", "第三关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"}},
    {4, case4, '7', "第四关:两面夹击", "第四关:两面夹击(冒险中)", "第四关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"}},
    {5, case5, '8', "第五关:天黑请闭眼", "第五关:天黑请闭眼(冒险中)", "第五关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"}},
    {6, case6, '9', "第六关:防不胜防!", "第六关:防不胜防!(冒险中)", "第六关:暂未解锁",
     {"综合难度:1.1 坑人指数:1.1", "综合难度:1.2 坑人指数:1.2", "综合难度:1.2 坑人指数:1.2"}},
    {7, case7, '0', "第七关:千万别手欠2(boss!)", "第七关:千万别手欠2(boss挑战中!)", "第七关:暂未解锁",
     {"综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????"}},
};

// The chapter-two key is the level number minus 4.
const Level PIPE_RUN = {8, case8, '4', "第八关:计算小能手", "第八关:计算小能手(冒险中)", "",
                        {"综合难度:1.3 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4"}};

constexpr const char* CTRL_Z_TIP = "温馨提示:关卡内按Ctrl+Z可退出关卡,播放剧情时按Ctrl+Z优先跳过剧情!\n";

struct Mode {
    const char* name;
    int colour;
};
constexpr Mode MODES[] = {{"简单模式", BRIGHT_GREEN}, {"普通模式", BRIGHT_YELLOW}, {"困难模式", BRIGHT_RED}};

// The settings console only ever sets 1 to 3; anything else reads as the
// nearest mode rather than past the end of the tables.
int mode_index() { return std::clamp(c[1], 1, 3) - 1; }

bool cleared(const Level& level) { return cs[1] >= level.number; }
bool playable(const Level& level) { return cs[1] >= level.number - 1; }

void level_line(Terminal& handle, const Level& level) {
    if (cleared(level))
        put(handle, BRIGHT_GREEN, level.cleared);
    else if (playable(level))
        put(handle, BRIGHT_RED, level.in_progress);
    else
        put(handle, GREY, c[3] != 0 ? level.cleared : level.locked);
    put(handle, "\n");
}

// The player lands in the main menu when the level returns: the caller
// returns at once.
void launch(Terminal& handle, const Level& level) {
    cls();
    logo(handle);
    put(handle, level.cleared);
    put(handle, "\n");
    put(handle, GREY, "当前难度:");
    const Mode& mode = MODES[mode_index()];
    put(handle, mode.colour, mode.name);
    put(handle, "\n");
    put(handle, BRIGHT_MAGENTA, level.rating[mode_index()]);
    put(handle, "\n");
    put(handle, CYAN, "游戏将在3秒后开始\n");
    if (level.number == 7) put(handle, "提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!\n");
    wait(3);
    level.entry(handle);
}

void draw_chapter_one(Terminal& handle) {
    cls();
    put(handle, GREY, "开始冒险吧!\n");
    colorclear(handle);
    for (const Level& level : CHAPTER_ONE) level_line(handle, level);
    put(handle, GREY, c[3] == 0 ? "挑战关卡I:暂未制作,敬请期待!" : "挑战关卡I:拼手速大战!(敬请期待)");
    put(handle, "\n\n");
    put(handle, BRIGHT_MAGENTA, CTRL_Z_TIP);
    put(handle, BRIGHT_BLUE, "如果想游玩关卡,请按下关卡编号+3对应的数字按键\n小贴士:单击按键B即可返回首页!\n\n");
    colorclear(handle);
}

void draw_chapter_two(Terminal& handle) {
    cls();
    put(handle, GREY, "开始冒险吧!\n");
    colorclear(handle);
    if (cs[2] > 0)
        put(handle, BRIGHT_GREEN, PIPE_RUN.cleared);
    else
        put(handle, BRIGHT_RED, PIPE_RUN.in_progress);
    put(handle, "\n\n");
    put(handle, BRIGHT_MAGENTA, CTRL_Z_TIP);
    put(handle, BRIGHT_BLUE, "如果想游玩关卡,请按下关卡编号-4对应的数字按键\n小贴士:单击按键B即可返回首页!\n\n");
    colorclear(handle);
}

}  // namespace

void ch_case1(Terminal& handle) {
    for (;;) {
        draw_chapter_one(handle);
        pause();
        // First match wins, in the order 4, 5, 6, 7, 8, 9, 0, B; the key of a
        // locked level only redraws the menu.
        for (const Level& level : CHAPTER_ONE)
            if (key_down(level.key) && playable(level)) return launch(handle, level);
        if (key_down('B')) return;
    }
}

void ch_case2(Terminal& handle) {
    for (;;) {
        draw_chapter_two(handle);
        pause();
        if (key_down(PIPE_RUN.key)) return launch(handle, PIPE_RUN);
        if (key_down('B')) return;
    }
}

}  // namespace qbx
