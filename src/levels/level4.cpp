// 第四关:两面夹击. Two walls of spikes close in from the top and the bottom
// by one row a turn, and the door is too far to reach in time. The TV's
// philosopher says one plus one is three: typing 1, 1, 3 stops the walls
// (easy); protesting with 2 calls him out of the TV, and K on him ends him
// (normal); the spikes in the TV's column let the player through (hard).
#include <string_view>

#include "console/console.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/spikes.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { DOOR = 2, TV = 3, PHILOSOPHER = 9 };

constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', DOOR},
    {'T', TV},
};

// clang-format off
constexpr char MAP[15][15 + 1] = {
    //           1
    // 012345678901234
      "###############",  // 0
      "#             #",  // 1
      "#             #",  // 2
      "#             #",  // 3
      "#             #",  // 4
      "#             #",  // 5
      "#             #",  // 6
      "#D         T  #",  // 7
      "#             #",  // 8
      "#             #",  // 9
      "#             #",  // 10
      "#             #",  // 11
      "#             #",  // 12
      "#             #",  // 13
      "###############",  // 14
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

// Nothing blocks: the column bounds and the spikes keep the player inside.
constexpr CellKind CELLS[] = {
    // code        glyph  colour
    {WALL, "墙", BRIGHT_MAGENTA},
    {DOOR, "门", BRIGHT_BLUE},
    {TV, "电", BRIGHT_GREEN},
    {PHILOSOPHER, "怪", GREEN},
};

constexpr Position START{7, 9};
// Rows are bounded by the grid alone: the spikes catch whoever walks into them.
constexpr Bounds BOUNDS{0, 14, 1, 13};
constexpr Move LEFT_RIGHT_UP_DOWN[] = {LEFT, RIGHT, UP, DOWN};
constexpr Position OUT_OF_THE_TV{7, 10};
constexpr int TV_COLUMN = 11;

constexpr const char* INTRO_EASY =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走6步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";
constexpr const char* INTRO =
    "你发现自己居然回到了自己的房间里 你还没高兴0.145秒钟,你两边的墙壁就突然向你压了过来 "
    "作为数学天才的你一下子就计算出你还有走5步的时间逃离这里 请动动你聪明的脑袋,尽快离开这里吧!";

constexpr const char* PROTEST =
    "听了怪咖的离谱发言,你十分生气,1+1=2才对!你掏出手机打算投诉,恨不得马上喊一声‘是2!!!!!!!!’";
constexpr const char* HE_IS_OUT = "你掏出手机,却发现电视里的怪咖凭空出现了!";
constexpr const char* WALLS_STOPPED = "慢慢靠近的墙壁似乎停下了......";
constexpr const char* TV_QUOTE = "电视里正在播放一段知名哲学家怪咖的名言:一加一等于三\n(提示:得数是一条关键线索)";
constexpr const char* ACHIEVEMENT = "恭喜解锁成就:[数学天才!]";
constexpr const char* TV_HINT = "你发现了一台电视,按E键和电视交互";

constexpr const char* DEATH = "你被尖刺扎成了刺猬,通关失败\n按任意键返回首页";
constexpr const char* DOOR_CLEAR = "你赶紧抓住机会向大门跑去,你进入了一片黑暗中......";
constexpr const char* KILL_CLEAR =
    "你开始和发表离谱言论的怪咖争论,但他坚持不听 你气愤地输入了/kill指令 "
    "趁着怪咖倒下,尖刺都在为他悲伤,你趁机溜了出去, 进入了一片黑暗中......";
constexpr const char* SPIKE_WALL_CLEAR = "你发现了一面可以穿过去的刺墙,你用尽全身力气向它撞去 你进入了一片黑暗中......";
constexpr const char* CLOSING = "按任意键返回首页";

enum class Philosopher { in_the_tv, called_out, stood_on };

struct State {
    // The open band lies strictly between these rows.
    int top_spikes;
    int bottom_spikes;
    int code_keys = 0;  // how much of 1, 1, 3 is typed (easy mode)
    bool tv_found = false;
    bool tv_on = false;
    Philosopher philosopher = Philosopher::in_the_tv;

    bool in_spikes(int row) const { return row <= top_spikes || row >= bottom_spikes; }
    bool walls_stopped() const { return code_keys >= 3; }
};

State start_level(Difficulty mode) {
    if (mode == Difficulty::normal) return {.top_spikes = 1, .bottom_spikes = 13};
    return {.top_spikes = 0, .bottom_spikes = 14};
}

void header_line(Console& console, std::string_view text) {
    put(console, BRIGHT_GREEN, text);
    put(console, "\n");
}

// The achievement comes with the first quote ever shown.
void header(Console& console, Achievements& achievements, const State& level, int row) {
    if (level.philosopher == Philosopher::called_out) return header_line(console, PROTEST);
    if (level.philosopher == Philosopher::stood_on) return header_line(console, HE_IS_OUT);
    if (level.walls_stopped() && row != level.top_spikes && row != level.bottom_spikes)
        return header_line(console, WALLS_STOPPED);
    if (!level.tv_found) return header_line(console, "");
    if (!level.tv_on) return header_line(console, TV_HINT);
    header_line(console, TV_QUOTE);
    if (!achievements.math_genius) header_line(console, ACHIEVEMENT);
    achievements.math_genius = true;
}

void death(Console& console) {
    clear_screen(console);
    put(console, BRIGHT_YELLOW, DEATH);
    reset_colour(console);
    wait_for_key(console);
}

void clear(Game game, const char* text) { clear_ending(game, level_played_by(play_level4), text, CLOSING); }

}  // namespace

void play_level4(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    intro(game, level_played_by(play_level4), mode == Difficulty::easy ? INTRO_EASY : INTRO, "\n按任意键继续游戏\n");
    Maze maze = make_maze(LAYOUT, CELLS, BOUNDS, START);
    const Position& me = maze.player;
    State level = start_level(mode);
    SpikeMap spikes = [&level](Position at) { return level.in_spikes(at.row); };
    LookFn look = layered(maze, {spike_layer(spikes)});

    for (;;) {
        clear_screen(console);
        header(console, game.progress.saved.achievements, level, me.row);
        if (caught_by_spikes(console, maze, look, spikes)) {
            if (mode == Difficulty::hard && me.col == TV_COLUMN) return clear(game, SPIKE_WALL_CLEAR);
            return death(console);
        }
        step_by_held_keys(console, maze, LEFT_RIGHT_UP_DOWN);
        if (ctrl_chord(console, 'Z')) return;

        if (mode == Difficulty::easy && key_down(console, '1') && level.code_keys <= 1) ++level.code_keys;
        if (mode == Difficulty::easy && key_down(console, '3') && level.code_keys == 2) ++level.code_keys;
        if (mode == Difficulty::normal && key_down(console, '2') && level.tv_on &&
            level.philosopher == Philosopher::in_the_tv) {
            level.philosopher = Philosopher::called_out;
            cell(maze, OUT_OF_THE_TV) = PHILOSOPHER;
        }
        int here = cell(maze, me);
        if (here == PHILOSOPHER) level.philosopher = Philosopher::stood_on;
        if (here == PHILOSOPHER && key_down(console, 'K')) return clear(game, KILL_CLEAR);
        if (here == TV) level.tv_found = true;
        if (key_down(console, 'E') && level.tv_found) level.tv_on = true;
        if (here == DOOR) return clear(game, DOOR_CLEAR);
        if (!level.walls_stopped()) {
            ++level.top_spikes;
            --level.bottom_spikes;
        }
    }
}

}  // namespace qbx
