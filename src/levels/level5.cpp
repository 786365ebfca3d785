// 第五关:天黑请闭眼. A dark maze: the player sees only a few cells around
// "我". The flashlight widens the view and brings out the key; the key
// opens the wall below the walled-in door. A monster sleeps in the lower
// middle: stepping into its column wakes it, and it chases two cells a
// turn, tearing through walls. A player who owns the energy shotgun can
// blast it instead - and is paid for it every time.
#include <optional>

#include "console/console.h"
#include "console/narration.h"
#include "levels/darkness.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/monster.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { DOOR = 2, FLASHLIGHT = 3, KEY = 4, MONSTER = 5, THIN_WALL = 6, LIGHT = 7 };

constexpr int ROWS = 10;
constexpr int COLS = 30;
// clang-format off
constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', DOOR},
    {'F', FLASHLIGHT},
    {'M', MONSTER},
    {'T', THIN_WALL},
};

constexpr char MAP[ROWS][COLS + 1] = {
    //           1         2
    // 012345678901234567890123456789
      "##############################",  // 0
      "#          #      # #### # #D#",  // 1
      "# ##### ###  ##  #       # ###",  // 2
      "# #      #  # #  ## #### #   #",  // 3
      "#    ##    #  #  #  #### # # #",  // 4
      "# # ### ## #  #       ##    ##",  // 5
      "#    ##  # # ##     # ##    ##",  // 6
      "#T## ####  ###### # # ## #   #",  // 7
      "#F   ##   M#  #     ####   ###",  // 8
      "##############################",  // 9
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

constexpr CellKind CELLS[] = {
    // code      glyph  colour         blocks
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {DOOR, "门", BRIGHT_BLUE},
    {FLASHLIGHT, "电", BRIGHT_RED},
    {KEY, "钥", DARK_YELLOW},
    {MONSTER, "怪", WHITE},
    {THIN_WALL, "墙", BRIGHT_GREEN},
    {LIGHT, "光", BRIGHT_CYAN},
};

constexpr Position START{1, 1};
constexpr Bounds BOUNDS{1, 9, 1, 29};
constexpr Position MONSTER_START{8, 10};
constexpr Position FLASHLIGHT_CELL{8, 1};
constexpr Position KEY_BY_THE_START{1, 10};
constexpr Position KEY_IN_THE_MONSTERS_COLUMN{5, 10};
constexpr Position BELOW_THE_DOOR{2, 28};
// On normal, reaching this cell along row 8 walls off the row behind it.
constexpr Position SEAL_SPOT{8, 3};
constexpr Position SEALED{8, 2};
// Stepping into the monster's column this low wakes it.
constexpr int WAKE_ROW = 5;

// How far the player sees, on both axes.
constexpr int DARK = 1;
constexpr int BY_FLASHLIGHT = 3;
constexpr int IN_THE_CHASE = 5;

// On hard there is no flashlight and the key lies in the monster's column.
void by_difficulty(Maze& maze, Difficulty mode) {
    if (mode != Difficulty::hard) return;
    cell(maze, FLASHLIGHT_CELL) = FLOOR;
    cell(maze, KEY_IN_THE_MONSTERS_COLUMN) = KEY;
}

constexpr const char* INTRO =
    "你来到了一个黑暗的空间,你根本看不清前面有什么东西, 回去的路也被阻断了,你只能在黑暗中继续探索 "
    "你只能看到以自己为中心一定范围内的路况 你只能尽可能快地离开了...";
constexpr const char* CHASED = "你发现了一只怪物,怪物也发现了你...\n";
constexpr const char* FLASHLIGHT_TAKEN = "你拾取了道具:手电筒x1,你可以看到更大范围内的物品了...\n";
constexpr const char* KEY_TAKEN = "你拾取了道具:钥匙x1\n快去寻找通关的大门吧!\n";
constexpr const char* GUN_HINT = "看来你也不是第一次玩了,既然你已经买下了枪械,就快去和怪物决一死战吧!\n";

constexpr const char* BLAST =
    "你用能量弹枪发射的能量光束炸毁了整个矩阵,怪物也随之被打飞 恭喜该名二周目玩家获得成就:['钞'能力的力量!] "
    "已对玩家发送金币奖励";
constexpr int BLAST_REWARD = 10;
constexpr const char* CAUGHT = "你被怪物抓住了 过关失败";
constexpr const char* DOOR_CLEAR =
    "在你的不懈努力下,终于找到了这个矩阵的出口 你赶紧推开大门,耀眼的阳光瞬间穿透了整个矩阵 你赶紧大步迈了出去...";
constexpr const char* ACHIEVEMENT = "\n恭喜获得成就:[极限拉扯I] !\n";

enum class Monster { asleep, chasing };
enum class Gun { idle, fired, blasting };

struct State {
    bool flashlight = false;
    bool key = false;
    Monster monster = Monster::asleep;
    Position monster_at = MONSTER_START;  // the grid carries its mark
    Gun gun = Gun::idle;
};

// The view only ever widens: the flashlight, then the chase.
int view_radius(const State& level) {
    if (level.monster == Monster::chasing) return IN_THE_CHASE;
    return level.flashlight ? BY_FLASHLIGHT : DARK;
}

void header(Console& console, const State& level, bool has_shotgun) {
    if (level.monster == Monster::chasing)
        put(console, BRIGHT_MAGENTA, CHASED);
    else if (level.flashlight && !level.key)
        put(console, BRIGHT_MAGENTA, FLASHLIGHT_TAKEN);
    else if (level.key)
        put(console, DARK_YELLOW, KEY_TAKEN);
    if (has_shotgun) put(console, BRIGHT_CYAN, GUN_HINT);
}

// The shot lights up the cells around the monster; the monster keeps its
// own mark.
void light_around(Maze& maze, Position monster) {
    for (int rows = -1; rows <= 1; ++rows)
        for (int cols = -1; cols <= 1; ++cols) {
            Position at{monster.row + rows, monster.col + cols};
            if ((rows != 0 || cols != 0) && on_grid(maze, at)) cell(maze, at) = LIGHT;
        }
}

void pick_up(Maze& maze, State& level) {
    int& here = cell(maze, maze.player);
    if (here == FLASHLIGHT) {
        here = FLOOR;
        level.flashlight = true;
        cell(maze, KEY_BY_THE_START) = KEY;
    }
    if (here == KEY) {
        here = FLOOR;
        level.key = true;
        cell(maze, BELOW_THE_DOOR) = FLOOR;
    }
}

void blast_ending(Game game) {
    Console& console = game.console;
    clear_screen(console);
    set_colour(console, BRIGHT_CYAN);
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) put(console, "炸");
        put(console, "\n");
    }
    sleep_seconds(console, 1);
    clear_screen(console);
    narrate(console, BLAST);
    tell_coins(console, BLAST_REWARD);
    add_coins(game.progress.saved, BLAST_REWARD);
    game.progress.saved.achievements.power_of_money = true;
    wait_for_key(console);
}

// The achievement is announced on every first clear with a moved monster,
// and set before the save so that the saved code carries it.
void door_ending(Game game, const State& level) {
    std::optional<ClearAchievement> chase;
    if (level.monster_at != MONSTER_START) chase = ClearAchievement{&Achievements::close_chase, ACHIEVEMENT};
    clear_ending(game, level_played_by(play_level5), DOOR_CLEAR, {}, chase);
}

}  // namespace

void play_level5(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    intro(game, level_played_by(play_level5), INTRO, "\n按任意键继续游戏\n");
    Maze maze = make_maze(LAYOUT, CELLS, BOUNDS, START);
    by_difficulty(maze, mode);
    const Position& me = maze.player;
    State level;

    for (;;) {
        clear_screen(console);
        header(console, level, game.progress.saved.purchases.energy_shotgun);
        if (level.gun == Gun::fired) {
            level.gun = Gun::blasting;
            light_around(maze, level.monster_at);
        }
        draw_in_the_dark(console, maze, view_radius(level));
        reset_colour(console);
        wait_for_key(console);

        // Ctrl with a move key is that key too: the player steps first and
        // the shot is aimed from where the step ended.
        step_by_held_keys(console, maze);
        if (level.gun == Gun::blasting) {
            sleep_seconds(console, 1);
            return blast_ending(game);
        }
        bool has_shotgun = game.progress.saved.purchases.energy_shotgun;
        if (has_shotgun && shot_hits(console, me, level.monster_at)) level.gun = Gun::fired;
        if (ctrl_chord(console, 'Z')) return;

        pick_up(maze, level);
        if (mode == Difficulty::normal && me == SEAL_SPOT) cell(maze, SEALED) = WALL;
        if (level.monster == Monster::chasing && level.gun == Gun::idle) {
            level.monster_at = tear_towards(maze, level.monster_at, MONSTER);
            if (level.monster_at == me) return ending(console, CAUGHT, "按下任意键返回首页");
        }
        if (me.row >= WAKE_ROW && me.col == MONSTER_START.col) level.monster = Monster::chasing;
        if (cell(maze, me) == DOOR) return door_ending(game, level);
    }
}

}  // namespace qbx
