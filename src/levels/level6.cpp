// 第六关:防不胜防!. The elevator at the bottom right is the way out. The
// door in the top border is a lure with a spike beneath it - unless the
// player finds the secret step beside it (normal, hard), which leads through
// the door to the right side of the maze. On normal and hard a spike monster
// hops towards the player and leaves spikes behind. A spike sends the player
// back to the start; the maze, its spikes and the monster stay as they are.
#include <algorithm>
#include <iterator>
#include <optional>

#include "console/console.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/monster.h"
#include "levels/spikes.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { DOOR = 2, CAR_WALL = 3, HOLLOW_WALL = 4, SPIKE_CELL = 6, FALSE_WALL = 9 };

// clang-format off
constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', DOOR},
    {'=', CAR_WALL},
    {'H', HOLLOW_WALL},
    {'F', FALSE_WALL},
};

constexpr char MAP[15][15 + 1] = {
    //           1
    // 012345678901234
      "######D########",  // 0
      "#         #   #",  // 1
      "#H### ### ### #",  // 2
      "# # ### #     #",  // 3
      "#         #   #",  // 4
      "## #  ## #  ###",  // 5
      "#    #    #   #",  // 6
      "# # #   ## ## #",  // 7
      "#  F F FF     #",  // 8
      "###########=D=#",  // 9  the car's roof
      "           = = ",  // 10
      "           = = ",  // 11
      "           === ",  // 12 the car's floor
      "               ",  // 13
      "###############",  // 14
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

// Spikes are drawn by their own layer, over the player.
constexpr CellKind CELLS[] = {
    // code          glyph  colour         blocks
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {DOOR, "门", BRIGHT_BLUE},
    {CAR_WALL, "墙", BRIGHT_BLUE, Blocks::downward},
    {HOLLOW_WALL, "墙", GREEN},
    {FALSE_WALL, "墙", BRIGHT_GREEN},
};

constexpr Position START{1, 1};
// The shaft below row 9 is never walked into.
constexpr Bounds BOUNDS{1, 9, 1, 14};
constexpr Move RIGHT_LEFT_DOWN[] = {RIGHT, LEFT, DOWN};
constexpr Position BESIDE_THE_DOOR{1, 5};
constexpr Position SECRET_STEP{0, 5};
constexpr Position TOP_DOOR{0, 6};
constexpr Position UNDER_THE_DOOR{1, 6};
constexpr Position BEHIND_THE_DOOR{6, 11};
constexpr Position MONSTER_START{6, 9};
constexpr Position MONSTER_PARKED{0, 0};
constexpr Position SHORT_WAY_SWITCH{6, 13};
constexpr Position SHORT_WAY_DOWN{7, 13};
constexpr Position FALSE_WALLS_SHOWN_ON_EASY[] = {{8, 7}, {8, 8}};
// Row 7's middle, and the wall above it that opens when it springs.
constexpr Position TRAP[] = {{7, 5}, {7, 6}, {7, 7}};
constexpr Position ABOVE_THE_TRAP{6, 5};

constexpr const char* INTRO =
    "你从黑暗里冲了出来,来到了另一个矩阵里 你发现矩阵对面有一个电梯,你想赶紧跑过去 不知为什么,你有一种不好的预感...";
constexpr const char* SPIKED = "\n你被突然出现的尖刺扎成了刺猬\n";

// On easy the short way down the right side closes and two of row 8's false
// walls show as the floor they are.
void short_way_switch(Maze& maze) {
    cell(maze, SHORT_WAY_DOWN) = WALL;
    for (Position at : FALSE_WALLS_SHOWN_ON_EASY) cell(maze, at) = FLOOR;
}

// Row 7's middle walls itself off and throws the player back up, where
// a wall turns into floor.
void row_seven_trap(Maze& maze) {
    maze.player.row = ABOVE_THE_TRAP.row;
    for (Position at : TRAP) cell(maze, at) = WALL;
    cell(maze, ABOVE_THE_TRAP) = FLOOR;
}

bool in_trap(Position at) { return std::find(std::begin(TRAP), std::end(TRAP), at) != std::end(TRAP); }

// W beside the top door climbs into the wall on normal and hard.
void up(Maze& maze, Difficulty mode) {
    if (mode != Difficulty::easy && maze.player == BESIDE_THE_DOOR)
        maze.player = SECRET_STEP;
    else
        step(maze, UP);
}

// The ride down, frame by frame: how far the player sinks, and the shaft
// below the car's roof as it then stands (rows 9 to 13, columns 11 to 13,
// the car's door in the middle).
constexpr Position SHAFT_CORNER{9, 11};
constexpr int SHAFT_ROWS = 5;
constexpr int SHAFT_COLS = 3;
constexpr char SHAFT_MAPS[][SHAFT_ROWS][SHAFT_COLS + 1] = {
    {"###", "=D=", "= =", "= =", "==="},  // the roof closes above the car
    {"###", "   ", "=D=", "= =", "= ="},  // the car's floor stays behind
    {"###", "   ", "   ", "=D=", "= ="},
};
struct RideFrame {
    int drop;
    Layout<SHAFT_ROWS, SHAFT_COLS> shaft;
};
constexpr RideFrame RIDE[] = {
    {2, read_map(SHAFT_MAPS[0], LEGEND)},
    {1, read_map(SHAFT_MAPS[1], LEGEND)},
    {1, read_map(SHAFT_MAPS[2], LEGEND)},
};

void lay_shaft(Maze& maze, const Layout<SHAFT_ROWS, SHAFT_COLS>& shaft) {
    for (int row = 0; row < SHAFT_ROWS; ++row)
        for (int col = 0; col < SHAFT_COLS; ++col)
            cell(maze, {SHAFT_CORNER.row + row, SHAFT_CORNER.col + col}) = shaft.cells[row][col];
}

// The ride shows the car and the walls only: spikes and the false walls
// of row 8 are gone from view, and so is the monster.
Look ride_look(const Maze& maze, Position at) {
    int code = cell(maze, at);
    if (at != maze.player && (code == SPIKE_CELL || code == FALSE_WALL)) return {"  ", KEEP_COLOUR};
    return plain_look(maze, at);
}

void ride(Game game, Maze& maze) {
    Console& console = game.console;
    for (const RideFrame& frame : RIDE) {
        clear_screen(console);
        maze.player.row += frame.drop;
        lay_shaft(maze, frame.shaft);
        draw(console, maze, [&maze](Position at) { return ride_look(maze, at); });
        sleep_seconds(console, 1);
    }
    reward_first_clear(game, level_played_by(play_level6));
    wait_for_key(console);
}

}  // namespace

void play_level6(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    intro(game, level_played_by(play_level6), INTRO, "\n按任意键继续游戏\n");
    Maze maze = make_maze(LAYOUT, CELLS, BOUNDS, START);
    Position& me = maze.player;
    Position monster = mode == Difficulty::easy ? MONSTER_PARKED : MONSTER_START;
    SpikeMap spikes = [&maze](Position at) { return cell(maze, at) == SPIKE_CELL; };
    Layer monster_layer = [&monster, mode](Position at) -> std::optional<Look> {
        if (mode == Difficulty::easy || at != monster) return std::nullopt;
        return Look{"怪", BRIGHT_RED};
    };
    LookFn look = layered(maze, {monster_layer, spike_layer(spikes)});

    for (;;) {
        clear_screen(console);
        if (caught_by_spikes(console, maze, look, spikes)) {
            put(console, BRIGHT_MAGENTA, SPIKED);
            me = START;
            wait_for_key(console);
            continue;
        }
        if (ctrl_chord(console, 'Z')) return;
        step_by_held_keys(console, maze, RIGHT_LEFT_DOWN);
        if (key_down(console, UP.key)) up(maze, mode);

        if (mode == Difficulty::easy && me == SHORT_WAY_SWITCH) short_way_switch(maze);
        if (in_trap(me)) row_seven_trap(maze);
        if (mode != Difficulty::easy) {
            monster = hop(maze, monster, me);
            cell(maze, monster) = SPIKE_CELL;
        }
        if (me == UNDER_THE_DOOR) cell(maze, me) = SPIKE_CELL;
        if (me == TOP_DOOR)
            me = BEHIND_THE_DOOR;
        else if (cell(maze, me) == DOOR)
            return ride(game, maze);
    }
}

}  // namespace qbx
