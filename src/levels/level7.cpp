// 第七关:千万别手欠2(boss!). The boss's maze: large, dark, with a monster
// on the player's heels from the first turn. Three rules stand above it and
// each is a trap. The yellow bullet drives the ammunition to -2147483646;
// a gun used before the boss wakes blows up; the boss wakes as soon as the
// player enters its row or column band, and then a spike wall sweeps in
// from the left. Shooting the boss is the forbidden move - and the only
// way to win: one shot below the yellow bullet's count, the count
// "overflows" to the largest there is.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "console/console.h"
#include "levels/darkness.h"
#include "levels/level7_maze.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/monster.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code {
    ELEVATOR_WALL = 3,
    FLASHLIGHT = 4,
    BLUE_BULLET = 5,
    YELLOW_BULLET = 6,
    DOOR = 9,
    SPIKE = -1,
    LIGHT = -2,
};

constexpr int ROWS = 25;
constexpr int COLS = 30;

// The player starts at (1, 1) under the door; the boss rests at (20, 24),
// in the open arena.
// clang-format off
constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'E', ELEVATOR_WALL},
    {'D', DOOR},
    {'F', FLASHLIGHT},
    {'B', BLUE_BULLET},
    {'Y', YELLOW_BULLET},
};

constexpr char MAP[ROWS][COLS + 1] = {
    //           1         2
    // 012345678901234567890123456789
      "EDE###########################",  // 0
      "E E   #   #   #   #   #   # ##",  // 1
      "E E # # # # # # # # # # # # ##",  // 2
      "E E #   # # #   # # #   # #  #",  // 3
      "#   ##### # ##### # ##### ## #",  // 4
      "#F#     # #     # #     #    #",  // 5
      "# ##### # ##### # ##### #### #",  // 6
      "#    B# #     # #     # #    #",  // 7
      "##### # ##### # ##### # # ####",  // 8
      "#   # #     # #     # # # #  #",  // 9
      "# ### ##### # ##### # # # # ##",  // 10
      "# #      B# #     # # #   # ##",  // 11
      "# # #   # #     # # #     # ##",  // 12
      "# #B# # # ##### # Y ### # # ##",  // 13
      "# # # # #     # # #       # ##",  // 14
      "# # # # ##### # # #####      #",  // 15
      "# # # #     # # #     #      #",  // 16
      "# # # ##### # # ##### #      #",  // 17
      "# # #     # # #     # #      #",  // 18
      "# # ##### # # ##### # #      #",  // 19
      "# #     # # #     # # #      #",  // 20
      "# ##### # # ##### # # #      #",  // 21
      "#     # # #     # # # #      #",  // 22
      "#     #     # # # # #        #",  // 23
      "##############################",  // 24
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

constexpr CellKind CELLS[] = {
    // code         glyph  colour         blocks
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {ELEVATOR_WALL, "墙", BRIGHT_BLUE, Blocks::always},
    {FLASHLIGHT, "电", BRIGHT_RED},
    {BLUE_BULLET, "弹", BLUE},
    {YELLOW_BULLET, "弹", DARK_YELLOW},
    {DOOR, "门", BRIGHT_BLUE, Blocks::always},
    {SPIKE, "刺", GREY},
    {LIGHT, "光", BRIGHT_BLUE},
};

constexpr Position START{1, 1};
constexpr Bounds BOUNDS{1, 24, 1, 29};
constexpr Position BOSS_START{20, 24};
constexpr Spot MONSTER_START{7, 13};
// The respawn point, below the elevator: where a monster's catch puts the
// player, and where the exploding gun blows the player back to.
constexpr Position RESPAWN{3, 1};
constexpr Spot MONSTER_RESPAWN{24, 13};
// On easy and normal the waking boss sends the monster far off the grid,
// from where it keeps walking back.
constexpr Spot OUT_OF_PLAY{-2147483647, 2147483647};
// The boss wakes when the player comes within this many rows of it, or
// this many columns: a cross through the whole maze, not a square.
constexpr int WAKE_DISTANCE = 3;
// The losing hit: the boss slips off to the start, and the player lands
// in the arena's corner, walled in above and to the right.
constexpr Position BOSS_SLIPS_TO{1, 1};
constexpr Position THROWN_TO{23, 23};
constexpr Position WALLED_IN[] = {{22, 22}, {22, 23}, {22, 24}, {23, 24}};

// How far the player sees, on both axes.
constexpr int DARK = 2;
constexpr int BY_FLASHLIGHT = 3;
constexpr int WHOLE_GRID = 100;

// The counts are 64-bit: the yellow bullet's count less one shot is where
// the rule "overflows" to the largest count there is.
constexpr std::int64_t EJECTED = -2147483646;
constexpr std::int64_t ONE_SHOT_BELOW_EJECTED = -2147483647;
constexpr std::int64_t INFINITE = std::numeric_limits<std::int64_t>::max();

constexpr const char* INTRO =
    "你乘坐电梯来到了下一个矩阵 这个矩阵比其他的都大了很多,明显不对劲! 你拿起随身携带的装备 "
    "看来,今天肯定要打一场硬仗了...... 温馨提示:此关为boss关,会融合前面所有关卡的特性,请做好准备";
constexpr const char* RULE_1 = "规则1:不要捡黄色的子弹!\n";
constexpr const char* RULE_2 = "规则2:触发boss前,不要试图使用任何武器!\n";
constexpr const char* RULE_3 = "规则3:不要攻击boss!\n";
constexpr const char* EJECTOR = "原来,黄色子弹里装的是退弹器,把你的子弹退成了负数(提示:按Ctrl+Z可以重开)\n";
constexpr const char* GUN_EXPLODES = "你试图违反规则2使用自己的[能量手枪],结果它炸膛了 你被炸回了重生点";
constexpr const char* CAUGHT = "\n你被怪物抓住了\n";
// Where the console keeps Ctrl+W for itself (a browser tab), the upward shot
// needs the page to hold the keyboard first.
constexpr const char* CTRL_W_KEPT = "\n提示:浏览器自己留着Ctrl+W(向上开枪),点画面下方的“全屏”按钮后就能用。\n";

constexpr const char* SLAPPED = "规则突然变了一个颜色,你被boss一巴掌轰飞了出去 boss趁机瞬移到了地图外面 过关失败";
constexpr const char* SPIKED = "你被boss召唤的尖刺扎到了 过关失败";
constexpr const char* VICTORY =
    "正当你为子弹变成负数而懊恼的时候,你发现因为数据越界,你的子弹数变成了无穷大 "
    "你用尽全力干掉了这个boss,身后的尖刺也追了上来 你赶紧跑进了门里,你掉入了一个大管道内 "
    "这又是哪里?应该怎样才能逃出去呢? 敬请期待:[第二章节:管道追踪]";

enum class Boss { asleep, awake, struck };

struct State {
    int view = DARK;
    Position boss_at = BOSS_START;
    Spot monster = MONSTER_START;
    Boss boss = Boss::asleep;
    std::int64_t ammunition = 0;
    std::int64_t spike_column = -1;  // columns up to this one turn into spikes
    std::int64_t shots = 0;          // shots that hit the boss
};

void refuse(Console& console) {
    draw_logo(console);
    put(console, GREY, "温馨提示:\n");
    put(console, BRIGHT_RED, "通过此关需要商品[能量弹枪],请先前往商店购买\n");
    put(console, BRIGHT_MAGENTA, "作者的提醒:这关都叫做boss关了,你以为你赤手空拳可以打败boss吗?上一边去!\n");
    reset_colour(console);
    sleep_seconds(console, 2);
}

void header(Console& console, const State& level) {
    put(console, BRIGHT_MAGENTA, "剩余弹药:");
    put(console, level.ammunition);
    put(console, "\n");
    put(console, BRIGHT_GREEN, RULE_1);
    if (level.ammunition < 0)
        put(console, BRIGHT_CYAN, EJECTOR);
    else
        put(console, BRIGHT_GREEN, RULE_2);
    if (level.boss != Boss::asleep) put(console, level.boss == Boss::struck ? BRIGHT_RED : BRIGHT_GREEN, RULE_3);
}

bool monster_on(const State& level, Position at) { return level.monster == Spot{at.row, at.col}; }

// A seen cell: the boss stands on top of a spike, a spike or the light
// hides the monster, and the spike wall is laid on each cell it is drawn
// on - never under the player, the boss or the monster while they cover it.
Look seen(Maze& maze, const State& level, Position at) {
    if (at == level.boss_at) return {"怪", RED};
    int& code = cell(maze, at);
    if (code != SPIKE && code != LIGHT) {
        if (monster_on(level, at)) return {"怪", WHITE};
        if (at.col <= level.spike_column) code = SPIKE;
    }
    return plain_look(maze, at);
}

void frame(Console& console, Maze& maze, const State& level) {
    clear_screen(console);
    header(console, level);
    draw_in_the_dark(console, maze, level.view, [&](Position at) { return seen(maze, level, at); });
    reset_colour(console);
}

bool any_shot(Console& console) {
    return ctrl_chord(console, 'A') || ctrl_chord(console, 'W') || ctrl_chord(console, 'D') || ctrl_chord(console, 'S');
}

bool in_wake_band(Position me, Position boss) {
    return std::abs(me.row - boss.row) <= WAKE_DISTANCE || std::abs(me.col - boss.col) <= WAKE_DISTANCE;
}

void wake(State& level, Difficulty mode) {
    if (level.boss == Boss::asleep) level.boss = Boss::awake;
    level.view = WHOLE_GRID;
    if (mode != Difficulty::hard) level.monster = OUT_OF_PLAY;
}

// The first hit decides: exactly one shot below the yellow bullet's count
// the count "overflows" and the maze fills with light; any other count
// and the boss strikes back.
void first_hit(Maze& maze, State& level) {
    if (level.ammunition == ONE_SHOT_BELOW_EJECTED) {
        level.ammunition = INFINITE;
        std::fill(maze.cells.begin(), maze.cells.end(), LIGHT);
        return;
    }
    level.boss_at = BOSS_SLIPS_TO;
    for (Position at : WALLED_IN) cell(maze, at) = WALL;
    level.boss = Boss::struck;
    maze.player = THROWN_TO;
}

// The catch sends both back only until the spike wall has started.
void caught(Console& console, Maze& maze, State& level) {
    if (level.spike_column == -1) {
        maze.player = RESPAWN;
        level.monster = MONSTER_RESPAWN;
    }
    put(console, RED, CAUGHT);
    sleep_seconds(console, 2);
}

}  // namespace

Maze level7_maze() { return make_maze(LAYOUT, CELLS, BOUNDS, START); }

void play_level7(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    clear_screen(console);
    if (!game.progress.saved.purchases.energy_shotgun) return refuse(console);
    intro(game, level_played_by(play_level7), INTRO, "\n按任意键开始挑战!\n");
    Maze maze = level7_maze();
    const Position& me = maze.player;
    State level;
    bool told_of_ctrl_w = false;

    for (;;) {
        if (cell(maze, me) == YELLOW_BULLET) level.ammunition = EJECTED;
        frame(console, maze, level);
        if (level.boss == Boss::asleep && any_shot(console)) {
            sleep_seconds(console, 2);
            maze.player = RESPAWN;
            event_narration(console, GUN_EXPLODES);
            continue;
        }
        if (level.ammunition == INFINITE) {
            sleep_seconds(console, 2);
            return clear_ending(game, level_played_by(play_level7), VICTORY);
        }
        if (level.boss == Boss::struck) {
            sleep_seconds(console, 2);
            return ending(console, SLAPPED, "按任意键返回首页");
        }
        if (!told_of_ctrl_w && !console.terminal.ctrl_chord_reaches_game('W')) put(console, BRIGHT_YELLOW, CTRL_W_KEPT);
        told_of_ctrl_w = true;
        wait_for_key(console);
        if (ctrl_chord(console, 'Z')) return;

        step_by_held_keys(console, maze);
        int& here = cell(maze, me);
        if (here == FLASHLIGHT) {
            here = FLOOR;
            level.view = BY_FLASHLIGHT;
            continue;
        }
        if (here == BLUE_BULLET) {
            here = FLOOR;
            ++level.ammunition;
        }
        if (level.boss != Boss::asleep) ++level.spike_column;
        level.monster = chase(level.monster, me);
        if (in_wake_band(me, level.boss_at)) wake(level, mode);
        // Ctrl with a move key is that key too: the shot is aimed from where
        // the step ended. No ammunition is needed to pull the trigger.
        if (shot_hits(console, me, level.boss_at)) {
            ++level.shots;
            --level.ammunition;
            if (level.shots == 1) first_hit(maze, level);
        }
        if (cell(maze, me) == SPIKE) return ending(console, SPIKED, "按任意键继续游戏");
        if (monster_on(level, me)) caught(console, maze, level);
    }
}

}  // namespace qbx
