// 第一关:初探矩阵. The door wants a key, the key runs away twice, and
// catching it is the wrong answer: in easy mode the door gives in to a
// player who comes back without it; in normal and hard mode it throws the
// player off and must be kicked by one who walks straight back.
#include "console/console.h"
#include "levels/levels.h"
#include "levels/maze.h"
#include "levels/story.h"

namespace qbx {
namespace {

enum Code { DOOR = 2, KEY = 3 };

constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', DOOR},
};

// clang-format off
constexpr char MAP[10][10 + 1] = {
    // 0123456789
      "##########",  // 0
      "#        #",  // 1
      "# ###### #",  // 2
      "# ###### #",  // 3
      "#      # #",  // 4
      "######   #",  // 5
      "#     ## #",  // 6
      "#####    #",  // 7
      "#D    ####",  // 8
      "##########",  // 9
};
// clang-format on

constexpr auto LAYOUT = read_map(MAP, LEGEND);

constexpr CellKind CELLS[] = {
    // code  glyph  colour         blocks
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {DOOR, "门", BRIGHT_BLUE},
    {KEY, "钥", BRIGHT_YELLOW},
};

constexpr Position START{1, 1};
constexpr Bounds BOUNDS{1, 8, 1, 8};
constexpr Position THE_DOOR{8, 1};
constexpr Position THROWN_TO{7, 5};
// Where the key waits, and where it runs to when the player gets there.
constexpr Position KEY_FIRST{1, 8};
constexpr Position KEY_SECOND{6, 1};
constexpr Position KEY_LAST{1, 2};
// Walking back to the door through this row or column shows the player did
// not take the straight way.
constexpr int DETOUR_ROW = 6;
constexpr int DETOUR_COL = 6;

enum class Story { start, locked, escaped, taunting, subdued };
enum class Detour { none, active, spoiled };

const char* header(Story story) {
    switch (story) {
        case Story::start: return "尝试着使用W,A,S,D控制角色进入大门吧!";
        case Story::locked: return "你没有钥匙打不开门,钥匙就在地图的某个角落,加油!";
        case Story::escaped: return "钥匙:我先溜了,再见~~~";
        case Story::taunting: return "钥匙:还想抓住我?没门!!!!!";
        case Story::subdued: return "你把钥匙成功制服了,快去开门吧!\n钥匙:嘤嘤嘤,为我花生~";
    }
    return "";
}

constexpr const char* INTRO =
    "你重重摔落在地上,你环顾四周,发现自己身处在一个黑暗且潮湿的通道中 "
    "你不禁联想到这几天电视播报的人口失踪案件,警方目前没有找到任何线索 "
    "你根本记不清你是怎么来到这里的,不管如何,你打算先从这里出去 "
    "殊不知,你将会在这个亿--点都不坑的矩阵里找到一个惊天的秘密...... ";
constexpr const char* NO_KEY_FAILURE = "你没有带来钥匙,门十分生气, 你还想辩解几句,但门根本不听,把你秒杀了 通关失败";
constexpr const char* BROTHER_FAILURE =
    "你带着制服了的钥匙来到门前,门却生气地把你秒杀了 "
    "原来这把钥匙是门失散多年的哥哥,他以为是你绑架了他 通关失败";
constexpr const char* KINDNESS_CLEAR =
    "你虽然没有带来钥匙,但门看在你很努力的份上,就勉为其难地帮你指引了出口的方向 "
    "你赶紧走出门,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
constexpr const char* KICK_CLEAR =
    "你生气极了,觉得自己被门戏弄了,你一脚向门踹去 "
    "哐当一声,可怜的门被你踹飞了出去,在天空中划出了一道完美的曲线...... "
    "你赶紧走出去,却发现自己来到了一个新的迷宫中 "
    "原来这是一个巨大的矩阵,你必须通过好几个迷宫才能逃出生天 恭喜解锁第二关:千万别手欠!";
constexpr const char* FAILURE_CLOSING = "按任意键返回首页";

void key_runs(Maze& maze, Position from, Position to) {
    cell(maze, from) = FLOOR;
    cell(maze, to) = KEY;
}

void clear(Game game) {
    const bool easy = difficulty(game) == Difficulty::easy;
    clear_ending(game, level_played_by(play_level1), easy ? KINDNESS_CLEAR : KICK_CLEAR);
}

}  // namespace

void play_level1(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    intro(game, level_played_by(play_level1), INTRO, "按任意键继续游戏\n");
    Maze maze = make_maze(LAYOUT, CELLS, BOUNDS, START);
    const Position& me = maze.player;
    Story story = Story::start;
    Detour detour = Detour::none;

    for (;;) {
        turn_screen(console, maze, BRIGHT_MAGENTA, header(story));
        step_by_held_keys(console, maze);
        if (ctrl_chord(console, 'Z')) return;

        if (story == Story::start && me == THE_DOOR) {
            story = Story::locked;
            cell(maze, KEY_FIRST) = KEY;
            if (mode != Difficulty::easy) {
                maze.player = THROWN_TO;
                detour = Detour::active;
            }
        }
        if (detour == Detour::active && (me.row == DETOUR_ROW || me.col == DETOUR_COL)) detour = Detour::spoiled;
        if (story == Story::locked && me == THE_DOOR && mode != Difficulty::easy && detour == Detour::active)
            return clear(game);
        if (story == Story::locked && me == KEY_FIRST) {
            story = Story::escaped;
            key_runs(maze, KEY_FIRST, KEY_SECOND);
        }
        if (story == Story::escaped && me == KEY_SECOND) {
            story = Story::taunting;
            key_runs(maze, KEY_SECOND, KEY_LAST);
        }
        if (story == Story::taunting && me == KEY_LAST) {
            story = Story::subdued;
            cell(maze, KEY_LAST) = FLOOR;
        }
        if (story == Story::taunting && me == THE_DOOR) {
            if (mode == Difficulty::easy) return clear(game);
            return ending(console, NO_KEY_FAILURE, FAILURE_CLOSING);
        }
        if (story == Story::subdued && me == THE_DOOR) return ending(console, BROTHER_FAILURE, FAILURE_CLOSING);
    }
}

}  // namespace qbx
