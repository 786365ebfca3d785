// 第三关:我的密码!. A door wants a three-digit code; the visible door is a
// trap and the real lock shows up only after the right trigger: the good
// candy (easy) or pressing D against the wall beside (1, 3) until it opens
// (normal, hard). The code is typed once; its digits are the clues met on
// the way: the one chance of the note, the flowers, the song of the candy.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/narration.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { FALSE_DOOR = 2, CANDY = 3, POISONED_CANDY = 4, FLOWERS = 5, LOCK = 6 };

// clang-format off
constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', FALSE_DOOR},
    {'C', CANDY},
    {'F', FLOWERS},
};

constexpr char MAP[12][12 + 1] = {
    //           1
    // 012345678901
      "############",  // 0
      "#   #   ##D#",  // 1
      "# # ###  # #",  // 2
      "#C#     ## #",  // 3
      "#   ### ## #",  // 4
      "###    # # #",  // 5
      "#    #    F#",  // 6
      "####   ### #",  // 7
      "#  # # #   #",  // 8
      "##       ###",  // 9
      "#  ## # ####",  // 10
      "############",  // 11
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

// The lock is a stone in easy mode, a monster that swallows the player
// into the stone's room otherwise.
std::vector<CellKind> cells(Difficulty mode) {
    return {
        // code          glyph                     colour          blocks
        {WALL, "墙", BRIGHT_GREEN, Blocks::always},
        {FALSE_DOOR, "门", BLUE},
        {CANDY, "糖", BRIGHT_RED},
        {POISONED_CANDY, "糖", RED},
        {FLOWERS, "花", BRIGHT_YELLOW},
        {LOCK, mode == Difficulty::easy ? "石" : "怪", BRIGHT_BLUE},
    };
}

constexpr Position START{1, 1};
constexpr Bounds BOUNDS{1, 10, 1, 10};
constexpr Position CANDY_CELL{3, 1};
constexpr Position WAY_DOWN{2, 3};
constexpr Position PRESS_SPOT{1, 3};
constexpr Position PRESSED_WALL{1, 4};
constexpr Position LOCK_CELL{10, 1};
constexpr Position LATER_POISON{8, 4};

// The clues the texts below carry.
constexpr int CHANCE_DIGIT = 1;  // "你只有1次机会输入密码"
constexpr int FLOWER_DIGIT = 3;  // "三朵小花"
constexpr int SONG_DIGIT = 7;    // "《七里香》"

// In normal and hard mode the only candy in reach is poisoned and the way
// down from (1, 3) is closed.
void by_difficulty(Maze& maze, Difficulty mode) {
    if (mode == Difficulty::easy) return;
    cell(maze, CANDY_CELL) = POISONED_CANDY;
    cell(maze, WAY_DOWN) = WALL;
}

constexpr const char* INTRO =
    "密码游戏,都玩过吧? 特别是那种靠推理获取信息的游戏? 你钻过那个洞后,眼前豁然开朗,眼前有一扇巨大的密码门 "
    "上面显示:请输入3位密码 继续探索这里,试着找找关于密码的线索吧!";
constexpr const char* GOOD_CANDY =
    "你发现了一颗糖果,你觉得应该挺好吃的, 你把糖果放进嘴里,甜滋滋的,你高兴极了, 唱着《七里香》继续前进";
constexpr const char* AT_THE_STONE =
    "你来到突然出现的石头前,原来它才是真正的大门! 你用手触碰上面的符文,一个显示屏凭空出现 请输入密码";
constexpr const char* IN_THE_MONSTER =
    "你来到突然出现的怪物前,怪物一口把你吞了,你来到了一个密室里! 密室里有一块石头,你用手触碰上面的符文, "
    "一个显示屏凭空出现:请输入密码!";

constexpr const char* POISON_FAILURE =
    "你发现了一颗糖果,你高兴极了, 觉得多吃这些糖果能让你变成超人 你一口吞下了糖果,不久就腹痛难忍,口吐白沫 "
    "你在闭上眼睛的最后一刻喊道:nm的这糖果有毒!!!";
constexpr const char* DOOR_FAILURE =
    "你来到门前,发现这个门的颜色有点不对! 你刚想离开,门自动打开了,里面漆黑一片 出于好奇,你往里面看去, "
    "你在门内发现了一具s体 你刚想跑,一股巨大的吸力把你吸了进去";
constexpr const char* WRONG_CODE_FAILURE =
    "你输完密码,却只听见一阵刺耳的警报声: 密码错误!密码错误! 地上突然裂开一个口子,你尖叫着掉了下去";
constexpr const char* CLEAR =
    "你输完密码,石头上突然出现一条裂痕,你掉了下去 再次睁开眼时,你发现自己身处一个温馨的房间 难道......你已经回到家了吗?";
constexpr const char* FAILURE_CLOSING = "过关失败,按任意键返回主页";

struct State {
    Difficulty mode;
    bool flowers_seen = false;
    std::optional<int> presses;  // counting only once armed at (1, 3)
    int flower_count;            // hard mode's ones digit
    int press_target;            // hard mode's tens digit
};

int random_digit(Random& random) { return random.next() % 9 + 1; }

State start_level(Difficulty mode, Random& random) {
    State level{.mode = mode,
                .flowers_seen = false,
                .presses = std::nullopt,
                .flower_count = random_digit(random),
                .press_target = random_digit(random)};
    if (mode != Difficulty::hard) level.press_target = SONG_DIGIT;
    return level;
}

std::string header(const State& level) {
    if (!level.flowers_seen) return "你在起点处发现一张纸条:你只有1次机会输入密码";
    if (level.mode != Difficulty::hard) return "你在地上发现了三朵小花,十分漂亮";
    return "你在地上发现了" + std::to_string(level.flower_count) + "朵小花,十分漂亮,小花旁边放着一张纸条:一人站杆顶";
}

// A D press counts against the wall whether the step is then taken or not;
// the press that reaches the target opens the wall before the step.
void count_press(Console& console, Maze& maze, State& level) {
    if (!key_down(console, RIGHT.key) || maze.player.col + 1 > BOUNDS.right || !level.presses) return;
    if (++*level.presses < level.press_target) return;
    cell(maze, PRESSED_WALL) = FLOOR;
    level.presses.reset();
    cell(maze, LOCK_CELL) = LOCK;
}

bool is_permutation_of_clues(int code) {
    if (code < 100 || code > 999) return false;
    int digits[] = {code / 100, code / 10 % 10, code % 10};
    int clues[] = {CHANCE_DIGIT, FLOWER_DIGIT, SONG_DIGIT};
    return std::is_permutation(std::begin(digits), std::end(digits), std::begin(clues));
}

bool is_right(int code, const State& level) {
    if (level.mode == Difficulty::hard)
        return code == CHANCE_DIGIT * 100 + level.press_target * 10 + level.flower_count;
    return is_permutation_of_clues(code);
}

// One whole number. Whatever else is on the line does not count and is
// dropped, so it cannot reach a later screen that reads text.
std::optional<int> typed_code(Console& console) {
    show_cursor(console, true);
    int code = 0;
    bool number = console.input.read_int(code);
    console.input.drop_line();
    show_cursor(console, false);
    return number ? std::optional<int>(code) : std::nullopt;
}

void code_entry(Game game, const State& level) {
    clear_screen(game.console);
    narrate(game.console, level.mode == Difficulty::easy ? AT_THE_STONE : IN_THE_MONSTER);
    std::optional<int> code = typed_code(game.console);
    if (code && is_right(*code, level))
        clear_ending(game, level_played_by(play_level3), CLEAR, "按任意键返回首页");
    else
        ending(game.console, WRONG_CODE_FAILURE, FAILURE_CLOSING);
}

}  // namespace

void play_level3(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    intro(game, level_played_by(play_level3), INTRO, "");
    Maze maze = make_maze(LAYOUT, cells(mode), BOUNDS, START);
    by_difficulty(maze, mode);
    const Position& me = maze.player;
    State level = start_level(mode, game.random);

    for (;;) {
        turn_screen(console, maze, BRIGHT_MAGENTA, header(level));
        count_press(console, maze, level);
        step_by_held_keys(console, maze);
        if (ctrl_chord(console, 'Z')) return;

        int here = cell(maze, me);
        if (here == CANDY) {
            event_narration(console, GOOD_CANDY);
            cell(maze, CANDY_CELL) = FLOOR;
            cell(maze, LATER_POISON) = POISONED_CANDY;
            cell(maze, LOCK_CELL) = LOCK;
        } else if (here == POISONED_CANDY) {
            return ending(console, POISON_FAILURE, FAILURE_CLOSING);
        } else if (me == PRESS_SPOT && !level.presses && mode != Difficulty::easy) {
            level.presses = 0;
        } else if (here == FLOWERS) {
            level.flowers_seen = true;
        } else if (here == FALSE_DOOR) {
            return ending(console, DOOR_FAILURE, FAILURE_CLOSING);
        } else if (here == LOCK) {
            return code_entry(game, level);
        }
    }
}

}  // namespace qbx
