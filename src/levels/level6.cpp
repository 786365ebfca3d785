// 第六关:防不胜防!. The elevator at the bottom right is the way out. The
// door in the top border is a lure with a spike beneath it - unless the
// player finds the secret step beside it (normal, hard), which leads through
// the door to the right side of the maze. On normal and hard a spike monster
// hops towards the player and leaves spikes behind. A spike sends the player
// back to the start; the maze, its spikes and the monster stay as they are.
#include <vector>

#include "console/console.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/monster.h"
#include "levels/spikes.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { DOOR = 2, CAR_WALL = 3, HOLLOW_WALL = 4, SPIKE_CELL = 6, FALSE_WALL = 9 };

constexpr int LAYOUT[15][15] = {
    // 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14
    {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1},  // 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 1
    {1, 4, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1},  // 2
    {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1},  // 3
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 4
    {1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1},  // 5
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1},  // 6
    {1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1},  // 7
    {1, 0, 0, 9, 0, 9, 0, 9, 9, 0, 0, 0, 0, 0, 1},  // 8
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 3, 1},  // 9  the car's roof
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0},  // 10
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0},  // 11
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0},  // 12 the car's floor
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 13
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 14
};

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
constexpr Move DAS[] = {RIGHT, LEFT, DOWN};
constexpr Position BESIDE_THE_DOOR{1, 5};
constexpr Position SECRET_STEP{0, 5};
constexpr Position TOP_DOOR{0, 6};
constexpr Position UNDER_THE_DOOR{1, 6};
constexpr Position BEHIND_THE_DOOR{6, 11};
constexpr Position MONSTER_START{6, 9};
constexpr Position MONSTER_PARKED{0, 0};
constexpr Position SHORT_WAY_SWITCH{6, 13};
constexpr int TRAP_ROW = 7;

constexpr const char* INTRO =
    "你从黑暗里冲了出来,来到了另一个矩阵里 你发现矩阵对面有一个电梯,你想赶紧跑过去 不知为什么,你有一种不好的预感...";
constexpr const char* SPIKED = "\n你被突然出现的尖刺扎成了刺猬\n";

// On easy the short way down the right side closes and two of row 8's false
// walls show as the floor they are.
void short_way_switch(Maze& maze) {
    cell(maze, {7, 13}) = WALL;
    cell(maze, {8, 7}) = cell(maze, {8, 8}) = FLOOR;
}

// Row 7's middle walls itself off and throws the player back up, where
// a wall turns into floor.
void row_seven_trap(Maze& maze) {
    maze.player.row = TRAP_ROW - 1;
    cell(maze, {7, 5}) = cell(maze, {7, 6}) = cell(maze, {7, 7}) = WALL;
    cell(maze, {6, 5}) = FLOOR;
}

bool in_trap(Position at) { return at.row == TRAP_ROW && at.col >= 5 && at.col <= 7; }

// W beside the top door climbs into the wall on normal and hard.
void up(Maze& maze, Difficulty mode) {
    if (mode != Difficulty::easy && maze.player == BESIDE_THE_DOOR)
        maze.player = SECRET_STEP;
    else
        step(maze, UP);
}

// The ride down: each frame the car sinks by rows and its cells change.
struct Change {
    Position at;
    int code;
};
struct RideFrame {
    int drop;
    std::vector<Change> changes;
};
const RideFrame RIDE[] = {
    {2,
     {{{9, 11}, WALL}, {{9, 12}, WALL}, {{9, 13}, WALL}, {{10, 11}, CAR_WALL}, {{10, 12}, DOOR}, {{10, 13}, CAR_WALL},
      {{12, 12}, FLOOR}, {{13, 11}, CAR_WALL}, {{13, 12}, CAR_WALL}, {{13, 13}, CAR_WALL}}},
    {1,
     {{{10, 11}, FLOOR}, {{10, 12}, FLOOR}, {{10, 13}, FLOOR}, {{11, 11}, CAR_WALL}, {{11, 12}, DOOR},
      {{11, 13}, CAR_WALL}, {{12, 12}, FLOOR}, {{13, 12}, FLOOR}}},
    {1, {{{11, 11}, FLOOR}, {{11, 12}, FLOOR}, {{11, 13}, FLOOR}, {{12, 12}, DOOR}}},
};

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
        for (const Change& change : frame.changes) cell(maze, change.at) = change.code;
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
        step_by_held_keys(console, maze, DAS);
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
