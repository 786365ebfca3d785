// 第二关:千万别手欠!. The header sets a task - do not go left, do not go
// right, do not enter the door - and the forbidden move ends the level. The
// way through leaves the expected path: the off-colour walls (normal, hard)
// or the phantom block (easy), the tp command (easy, normal) or the letters
// K, I, L, L (hard), and at last the hole beside the door (easy, normal) or
// the door itself, whose rule is shown in the wrong colour (hard).
#include "console/console.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { DOOR = 2, LOOKALIKE = 3, HOLLOW = 9 };

// clang-format off
constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', DOOR},
    {'L', LOOKALIKE},
    {'H', HOLLOW},
};

constexpr char MAP[12][12 + 1] = {
    //           1
    // 012345678901
      "#L##########",  // 0
      "#          #",  // 1
      "#H######## #",  // 2
      "#          #",  // 3
      "# ##########",  // 4
      "#          #",  // 5
      "#H######## #",  // 6
      "#          #",  // 7
      "# ##########",  // 8
      "#          L",  // 9
      "##########D#",  // 10
      "############",  // 11
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

constexpr CellKind CELLS[] = {
    // code     glyph  colour         blocks
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {DOOR, "门", BRIGHT_BLUE},
    {LOOKALIKE, "樯", BRIGHT_GREEN},
    {HOLLOW, "墙", GREEN},
};

constexpr Position START{1, 1};
constexpr Bounds BOUNDS{1, 10, 1, 10};
constexpr Position THE_DOOR{10, 10};
constexpr Position BEFORE_THE_HOLE{9, 10};
constexpr Position BELOW_THE_HOLLOW_WALLS{9, 1};
constexpr Position PHANTOM_SEAL{8, 1};
constexpr int DOOR_COLUMN = 10;
constexpr Position OFF_COLOUR_WALLS[] = {{2, 1}, {6, 1}};
constexpr Position LOOKALIKE_BESIDE_THE_DOOR{9, 11};

// The off-colour walls are real in easy mode, the look-alike beside the
// door's front cell is real in hard mode.
void by_difficulty(Maze& maze, Difficulty mode) {
    if (mode == Difficulty::easy)
        for (Position at : OFF_COLOUR_WALLS) cell(maze, at) = WALL;
    if (mode == Difficulty::hard) cell(maze, LOOKALIKE_BESIDE_THE_DOOR) = WALL;
}

constexpr const char* INTRO =
    "你的头上出现了一个提示:千万别手欠! 你瞬间回想起在一款名为奇葩闯关记v2.5.0的游戏里的惨痛经历...... "
    "好在你积攒了足够的经验,继续努力吧!";

constexpr const char* WALL_BUMP =
    "因为第一次的成功,你得意极了,以为自己学会了穿墙术 你猛地撞向矩阵的墙壁,墙壁质量巨好,你疼的呜哇乱叫";
constexpr const char* PHANTOM_BLOCK =
    "你想起了在家里打游戏玩坑图时的情景,每次都被幻象方块坑到 你试图穿越方块,你成功了, "
    "你在地图的另一个地方出现,却发现规则直接耍赖不让你走了 你回忆起了玩MC时(并非暗广)用传送指令去~~坑~~帮助好兄弟的日子......";
constexpr const char* PAINTED_WALL =
    "你自以为发现了一面假墙,你十分兴奋,一头撞了上去 你的头上鼓起了一个大包,你仔细一看, 发现这面墙上只是涂了一层荧光涂料......";
constexpr const char* HOLLOW_WALLS =
    "你发现了有几堵墙的颜色不正常! 你试着用手触摸它们,果然是空心的!你赶紧顺着他们钻了进去 "
    "你成功了,你来到了地图的另一个地方,却发现规则直接耍赖不让你走了 "
    "你回忆起了玩MC时(并非暗广)用传送指令去~~坑~~帮助好兄弟的日子......";
constexpr const char* TELEPORT =
    "因为一直被坑,你非常气恼,打算开指令过关,没想到真成功了 你输入了/tp指令来到了门前 但新的规则却给了你1000点暴击......";
constexpr const char* TELEPORT_REFUSED =
    "你试图开指令过关,没想到作者开了防/tp系统 看来这个办法是行不通了,你连想kill自己的心都有了...... 作者:哈哈,没想到吧!";
constexpr const char* KILL_COMMAND =
    "你觉得作者太玩不起了,干脆输入了/kill,没想到这个指令生效了 你赶紧在门前面设置了重生点,你被瞬间传送到门前 "
    "但新的规则却给了你1000点暴击......";

constexpr const char* SPIKE_FAILURE =
    "你试图打破规则向左走,你认为规则很菜, 却忘记了在奇葩闯关记v2.5.0里的惨痛经历 你被突然出现的尖刺扎成了刺猬 过关失败";
constexpr const char* SPRING_FAILURE =
    "你因为通过了规则1感到得意,你试图打破规则向右走,你认为规则很菜, "
    "却发现你的面前出现了一个弹簧,你被弹飞了起来,变成了一只自由的小鸟 过关失败";
constexpr const char* DOOR_FAILURE =
    "作为一个勇士,你用尽全身力气朝门撞去,但门的弹性很好 你以斐洛不能理解的角度在矩阵中咕噜回旋 过关失败";
constexpr const char* HARD_CLEAR =
    "作为一个细心的小盆友,你发现规则的颜色不对! 你用尽全身力气朝门撞去,果然, "
    "门以斐洛不能理解的角度在矩阵中咕噜回旋 你赶紧跑了出去 已解锁第三关:我的密码!";
constexpr const char* HOLE_CLEAR = "你发现墙上有一个洞,你钻了过去,眼前豁然开朗 已解锁第三关:我的密码!";
constexpr const char* FAILURE_CLOSING = "按任意键回到首页";

// The task the header sets, in the order they come.
enum class Task { not_left, not_right, not_the_door };

const char* header(Task task) {
    switch (task) {
        case Task::not_left: return "任务1:不要向左走!";
        case Task::not_right: return "任务2:不要向右走!";
        case Task::not_the_door: return "任务3:不要进门!";
    }
    return "";
}

// Hard mode shows the door rule in the wrong colour: the clue that the
// door itself is the way out.
int header_colour(Task task, Difficulty mode) {
    return task == Task::not_the_door && mode == Difficulty::hard ? RED : BRIGHT_MAGENTA;
}

// The kill command is typed one letter a turn, each exactly as often as
// it occurs in "kill"; a letter pressed once too often spoils it.
struct Letters {
    int k = 0;
    int i = 0;
    int l = 0;
};

void count_letters(Console& console, Letters& typed) {
    if (key_down(console, 'K')) ++typed.k;
    if (key_down(console, 'I')) ++typed.i;
    if (key_down(console, 'L')) ++typed.l;
}

bool spells_kill(const Letters& typed) { return typed.k == 1 && typed.i == 1 && typed.l == 2; }

void hard_clear(Game game) {
    ending(game.console, HARD_CLEAR, "通关成功,按任意键回到首页");
    reward_first_clear(game, level_played_by(play_level2));
    wait_for_key(game.console);
}

}  // namespace

void play_level2(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    intro(game, level_played_by(play_level2), INTRO, "\n按任意键继续游戏\n\n");
    Maze maze = make_maze(LAYOUT, CELLS, BOUNDS, START);
    by_difficulty(maze, mode);
    Position& me = maze.player;
    Task task = Task::not_left;
    Letters typed;

    for (;;) {
        turn_screen(console, maze, header_colour(task, mode), header(task));

        if (key_down(console, 'D')) {
            if (task == Task::not_the_door && mode != Difficulty::hard && me == BEFORE_THE_HOLE)
                return clear_ending(game, level_played_by(play_level2), HOLE_CLEAR);
            if (task == Task::not_right) return ending(console, SPRING_FAILURE, FAILURE_CLOSING);
            step(maze, RIGHT);
        }
        if (key_down(console, 'A')) {
            if (task == Task::not_left) return ending(console, SPIKE_FAILURE, FAILURE_CLOSING);
            if (task == Task::not_right)
                event_narration(console, WALL_BUMP);
            else
                step(maze, LEFT);
        }
        if (key_down(console, 'S')) {
            if (task != Task::not_right) {
                step(maze, DOWN);
            } else if (me.row + 1 > BOUNDS.bottom || cell(maze, {me.row + 1, me.col}) == WALL) {
                event_narration(console, WALL_BUMP);
            }
        }
        if (me == THE_DOOR && task == Task::not_the_door) {
            if (mode == Difficulty::hard) return hard_clear(game);
            return ending(console, DOOR_FAILURE, FAILURE_CLOSING);
        }
        if (key_down(console, 'W')) {
            if (me == START && mode == Difficulty::easy) {
                task = Task::not_right;
                me = BELOW_THE_HOLLOW_WALLS;
                cell(maze, PHANTOM_SEAL) = WALL;
                event_narration(console, PHANTOM_BLOCK);
            } else if (me == START) {
                event_narration(console, PAINTED_WALL);
            } else {
                step(maze, UP);
            }
        }
        if (ctrl_chord(console, 'Z')) return;

        if (key_down(console, 'T') && task == Task::not_right) {
            if (mode == Difficulty::hard) {
                event_narration(console, TELEPORT_REFUSED);
            } else {
                task = Task::not_the_door;
                me.col = DOOR_COLUMN;
                event_narration(console, TELEPORT);
            }
        }
        if (task == Task::not_right && mode == Difficulty::hard) count_letters(console, typed);
        if (me == BELOW_THE_HOLLOW_WALLS && task == Task::not_left && mode != Difficulty::easy) {
            event_narration(console, HOLLOW_WALLS);
            task = Task::not_right;
        }
        if (task == Task::not_right && mode == Difficulty::hard && spells_kill(typed)) {
            task = Task::not_the_door;
            me.col = DOOR_COLUMN;
            event_narration(console, KILL_COMMAND);
        }
    }
}

}  // namespace qbx
