// 第八关:计算小能手. A jetpack through a pipe that scrolls by one column a
// frame: W lifts two rows, letting go sinks one, and any wall ends the run.
// In the second half four sums are answered by flying through the lane of
// the right label, while the pipe swaps labels and moves a wall on the way.
#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "console/console.h"
#include "console/narration.h"
#include "levels/levels.h"
#include "levels/pipe_track.h"
#include "levels/story.h"
#include "platform/exact_key_terminals.h"
#include "progress/version_file.h"

namespace qbx {
namespace {

// A block of cells, rows and columns inclusive.
struct Fill {
    int code;
    int top, bottom;
    int left, right;
};

// The pipe drawn in panels of 65 columns, left to right, each with the
// columns it shows above it. Blocks hang from the ceiling and stand on the
// floor in the first half; in the second, four gates divide the upper lane
// from the lower with a wall that ends in their answers' labels (columns
// 175, 206, 228 and 248), the easy door stands at column 237 and the exit
// at 294.
// clang-format off
constexpr Symbol LEGEND[] = {
    {' ', FLOOR},
    {'#', WALL},
    {'D', EXIT_DOOR},
    {'e', EASY_DOOR},
    {'^', LABEL_UP},
    {'v', LABEL_DOWN},
};
// clang-format on

constexpr int PANEL_COLS = 65;
static_assert(TRACK_COLS % PANEL_COLS == 0);
// clang-format off
constexpr char MAP[TRACK_COLS / PANEL_COLS][TRACK_ROWS][PANEL_COLS + 1] = {
    {
        // 0         10        20        30        40        50        60
          "#################################################################",  // 0
          "#                                                                ",  // 1
          "#                                                                ",  // 2
          "#                                                                ",  // 3
          "#                                                                ",  // 4
          "#                                                                ",  // 5
          "#                                                                ",  // 6
          "#                                                                ",  // 7
          "#                                                                ",  // 8
          "#                                                                ",  // 9
          "#                                                                ",  // 10
          "#                                                                ",  // 11
          "#                                                                ",  // 12
          "#                                                                ",  // 13
          "#################################################################",  // 14
    },
    {
        // 65   70        80        90        100       110       120
          "#################################################################",  // 0
          "            #          ##         ###                        ### ",  // 1
          "            #          ##         ###                        ### ",  // 2
          "            #          ##         ###                        ### ",  // 3
          "            #          ##                                        ",  // 4
          "            #                                                    ",  // 5
          "            #                                                    ",  // 6
          "            #                                                    ",  // 7
          "                             ##                                  ",  // 8
          "                             ##                                  ",  // 9
          "                             ##                                  ",  // 10
          "                       ##                                  ###   ",  // 11
          "                       ##                                  ###   ",  // 12
          "                       ##                                  ###   ",  // 13
          "#################################################################",  // 14
    },
    {
        // 130       140       150       160       170       180       190
          "#################################################################",  // 0
          "     ####                                    ^                   ",  // 1
          "     ####                                    ^                   ",  // 2
          "      ##                                     ^                   ",  // 3
          "                                             ^                   ",  // 4
          "                                             ^                   ",  // 5
          "                                             ^                   ",  // 6
          "                                         #####                   ",  // 7
          "                                             v                   ",  // 8
          "                                             v                   ",  // 9
          "                                             v                   ",  // 10
          "    #                                        v                   ",  // 11
          "    #                                        v                   ",  // 12
          "   ###                                       v                   ",  // 13
          "#################################################################",  // 14
    },
    {
        // 195  200       210       220       230       240       250
          "#################################################################",  // 0
          "           ^                     ^        e          ^           ",  // 1
          "           ^                     ^        e          ^           ",  // 2
          "           ^                     ^        e          ^           ",  // 3
          "           ^                     ^        e          ^           ",  // 4
          "           ^                     ^        e          ^           ",  // 5
          "           ^                     ^        e          ^           ",  // 6
          "      ######                ######        e     ######           ",  // 7
          "           v                     v        e          v           ",  // 8
          "           v                     v        e          v           ",  // 9
          "           v                     v        e          v           ",  // 10
          "           v                     v        e          v           ",  // 11
          "           v                     v        e          v           ",  // 12
          "           v                     v        e          v           ",  // 13
          "#################################################################",  // 14
    },
    {
        // 260       270       280       290       300       310       320
          "#################################################################",  // 0
          "                  ###             D                             #",  // 1
          "                  ###             D                             #",  // 2
          "                  ###             D                             #",  // 3
          "                   #              D                             #",  // 4
          "                   #              D                             #",  // 5
          "                   #              D                             #",  // 6
          "                   #              D                             #",  // 7
          "                   #              D                             #",  // 8
          "                                  D                             #",  // 9
          "                                  D                             #",  // 10
          "                                  D                             #",  // 11
          "                                  D                             #",  // 12
          "                                  D                             #",  // 13
          "#################################################################",  // 14
    },
};
// clang-format on

constexpr Track read_track() {
    Track track{};
    for (int row = 0; row < TRACK_ROWS; ++row)
        for (int col = 0; col < TRACK_COLS; ++col)
            track[row][col] = code_of(MAP[col / PANEL_COLS][row][col % PANEL_COLS], LEGEND);
    return track;
}

constexpr Track TRACK = read_track();

// clang-format off
constexpr CellKind CELLS[] = {
    // code      glyph  colour
    {WALL,       "墙", BRIGHT_GREEN},
    {EXIT_DOOR,  "门", BRIGHT_BLUE},
    {EASY_DOOR,  "门", BRIGHT_BLUE},  // shown in easy mode only
    {LABEL_DOWN, "下", BRIGHT_RED},
    {LABEL_UP,   "上", BRIGHT_BLUE},
};
// clang-format on

void fill(Track& track, const Fill& block) {
    for (int row = block.top; row <= block.bottom; ++row)
        for (int col = block.left; col <= block.right; ++col) track[row][col] = block.code;
}

// The player: one column a frame; W held lifts two rows, else gravity
// sinks one (no speed carries over from frame to frame).
constexpr int START_ROW = 6;
constexpr int START_COL = 2;
constexpr int THRUST = -2;
constexpr int GRAVITY = 1;
// Where the debug modes of the command console start the run.
constexpr int DEBUG_START_COLS[] = {150, 215, 250};
// Past this column the run is over, door or not.
constexpr int CLEARED_BEYOND_COL = 299;

int start_col(int debug_mode) {
    return debug_mode >= 1 && debug_mode <= 3 ? DEBUG_START_COLS[debug_mode - 1] : START_COL;
}

// Each stage has its message line; a question's stage also the label of
// its wrong answer.
constexpr int NO_QUESTION = -1;
struct Stage {
    int colour;
    const char* message;
    int wrong_label = NO_QUESTION;
};
constexpr Stage STAGES[] = {
    {BRIGHT_MAGENTA, "按W上升 碰到墙壁就会G"},
    {BRIGHT_YELLOW, "太棒了,看来你已经熟悉了基本操作!"},
    {BRIGHT_BLUE, "既然这样,就给你上点小难度吧!"},
    {BRIGHT_MAGENTA, "这都能过去!!! 厉害啊!!!"},
    {BRIGHT_YELLOW, "为了防止你玩游戏大脑爆炸,给你来一些计算题吧!"},
    {BRIGHT_BLUE, "32+57=?  上:89  下:90", LABEL_DOWN},
    {BRIGHT_BLUE, "58/29=? 上:2  下:2.2", LABEL_DOWN},
    {BRIGHT_BLUE, "250/2=?  上:125  下:135", LABEL_DOWN},
    {BRIGHT_BLUE, "32*5+1=?  上:161  下:171", LABEL_DOWN},
    {BRIGHT_MAGENTA, "!你居然算出来了所有的题!接下来没有内容了,随便玩玩吧"},
};
// Hard mode asks a longer sum at stage 7, answered by the other lane.
constexpr int HARD_QUESTION_STAGE = 7;
constexpr Stage HARD_QUESTION = {BRIGHT_BLUE, "10%+58/29+0.3=?  上:2.3  下:2.4", LABEL_UP};

const Stage& stage_of(int stage, Difficulty mode) {
    return stage == HARD_QUESTION_STAGE && mode == Difficulty::hard ? HARD_QUESTION : STAGES[stage - 1];
}

// The distance after which a stage or an event begins.
struct Milestone {
    int beyond;
    int value;
};
constexpr Milestone STAGE_STARTS[] = {{49, 2},  {69, 3},  {139, 4}, {149, 5}, {159, 6},
                                      {179, 7}, {209, 8}, {229, 9}, {249, 10}};
constexpr Milestone EVENT_STARTS[] = {{219, 1}, {234, 2}, {239, 3}, {271, 4}};

int reached(std::span<const Milestone> milestones, int distance, int value) {
    for (const Milestone& m : milestones)
        if (distance > m.beyond) value = m.value;
    return value;
}

// Events, rewritten every frame while they hold; what they change stays.
constexpr Fill EVENT_CHANGES[][2] = {
    {{LABEL_DOWN, 1, 6, 228, 228}, {LABEL_UP, 8, 13, 228, 228}},  // gate 3 swaps its labels
    {{LABEL_DOWN, 1, 6, 248, 248}, {LABEL_UP, 8, 13, 248, 248}},  // gate 4 swaps its labels ...
    {{LABEL_UP, 1, 6, 248, 248}, {LABEL_DOWN, 8, 13, 248, 248}},  // ... and back
    {{FLOOR, 4, 7, 279, 279}, {WALL, 10, 12, 279, 279}},          // the last pipe's passage moves up
};

enum class Outcome { crashed, cleared, wrong_answer };

std::optional<Outcome> judge(const Track& track, Position me, int stage, Difficulty mode) {
    // Flown up through the ceiling: as much a wall hit as flying into it.
    if (me.row < 0) return Outcome::crashed;
    int code = track[me.row][me.col];
    if (code == WALL) return Outcome::crashed;
    if (code == EXIT_DOOR || (code == EASY_DOOR && mode == Difficulty::easy)) return Outcome::cleared;
    if (code == stage_of(stage, mode).wrong_label) return Outcome::wrong_answer;
    return std::nullopt;
}

// The view: from two columns behind the player to seventeen ahead, the
// flame "喷" just behind. A player above the ceiling is drawn in it.
constexpr int VIEW_BEHIND = 2;
constexpr int VIEW_COLS = 20;

void draw_cell(Console& console, int code, Difficulty mode) {
    if (code == EASY_DOOR && mode != Difficulty::easy) code = FLOOR;
    auto kind = std::find_if(std::begin(CELLS), std::end(CELLS), [code](const CellKind& k) { return k.code == code; });
    if (kind == std::end(CELLS))
        put(console, "  ");
    else
        put(console, kind->colour, kind->glyph);
}

void draw_view(Console& console, const Track& track, Position me, Difficulty mode) {
    int shown_row = std::max(me.row, 0);
    for (int row = 0; row < TRACK_ROWS; ++row) {
        for (int col = me.col - VIEW_BEHIND; col < me.col - VIEW_BEHIND + VIEW_COLS; ++col) {
            if (row == shown_row && col == me.col) {
                reset_colour(console);
                put(console, "我");
            } else if (row == shown_row && col == me.col - 1) {
                put(console, BRIGHT_BLUE, "喷");
            } else {
                draw_cell(console, track[row][col], mode);
            }
        }
        put(console, "\n");
    }
}

// Broken where a phrase ends, to fit 80 columns.
std::string no_held_keys_hint() {
    return "\n提示:这个终端不报告按键的松开,\n按住W要等键盘自动重复开始后才会连续上升,也可以连续轻点W。\n" +
           platform::exact_key_terminals("、") + "终端和Windows控制台能准确报告按住的按键。\n";
}

// While the run is flown the terminal knows keys are polled every frame.
class RealTimeKeys {
public:
    explicit RealTimeKeys(Terminal& terminal) : terminal_(terminal) { terminal_.set_real_time(true); }
    ~RealTimeKeys() { terminal_.set_real_time(false); }
    RealTimeKeys(const RealTimeKeys&) = delete;
    RealTimeKeys& operator=(const RealTimeKeys&) = delete;

private:
    Terminal& terminal_;
};

// The frames of one run, up to its outcome; none when the player left
// with Ctrl+Z.
std::optional<Outcome> fly(Game game) {
    Console& console = game.console;
    const Difficulty mode = difficulty(game);
    RealTimeKeys real_time(console.terminal);
    Track track = pipe_track();
    Position me{START_ROW, start_col(game.progress.run.pipe_run_debug_mode)};
    int stage = 1;
    int event = 0;
    for (bool started = false;; started = true) {
        clear_screen(console);
        const Stage& shown = stage_of(stage, mode);
        put(console, shown.colour, shown.message);
        put(console, "\n");
        int distance = me.col - START_COL;
        put(console, BRIGHT_BLUE, "累计里程:");
        put(console, distance);
        put(console, "\n");

        // The message above is the stage's as it stood before this.
        stage = reached(STAGE_STARTS, distance, stage);
        event = reached(EVENT_STARTS, distance, event);
        if (event > 0)
            for (const Fill& change : EVENT_CHANGES[event - 1]) fill(track, change);
        if (me.col > CLEARED_BEYOND_COL) return Outcome::cleared;

        draw_view(console, track, me, mode);
        if (!started) {
            if (!console.terminal.exact_keys()) put(console, BRIGHT_YELLOW, no_held_keys_hint());
            wait_for_key(console);
        }
        if (auto outcome = judge(track, me, stage, mode)) return outcome;
        if (ctrl_chord(console, 'Z')) return std::nullopt;

        me.row += key_down(console, 'W') ? THRUST : GRAVITY;
        me.col += 1;
        sleep_seconds(console, 0.05);
    }
}

constexpr const char* INTRO =
    "你来到了一个管道中,你试图向四周探索,却发现自己根本无法移动 "
    "地上有一个喷气背包,你试图背上它,结果真的起飞了 你决定继续向前探索... "
    "注意:由于喷气背包的加速度太大,起飞后你只要碰到墙就会被撞飞,按W上升";
constexpr const char* CRASHED =
    "你一头撞在了墙壁上,喷气背包轰隆一声爆炸 你被强大的冲击波炸上了天,甚至把游戏地图都撞出了一个大洞... 过关失败";
constexpr const char* WRONG_ANSWER =
    "你对自己的计算能力很有信心 你自信地选择了自己认为正确的计算结果,却惨遭失败 评价:建议买一本口算大通关进行练习 "
    "过关失败";
constexpr const char* CLEARED =
    "你终于看到了管道的尽头 你放下了喷气背包,向着管道尽头的一扇门走去 你瞬间被一股强大的吸力吸了进去...";
constexpr const char* FAILURE_CLOSING = "按任意键返回首页";

void the_end(Game game) {
    Console& console = game.console;
    clear_screen(console);
    narrate(console, CLEARED);
    put(console, BRIGHT_YELLOW, std::string("\n恭喜通关v") + GAME_VERSION + "的全部内容!\n更多内容敬请期待!\n");
    reset_colour(console);
    reward_first_clear(game, level_played_by(play_level8));
    wait_for_key(console);
}

}  // namespace

Track pipe_track() { return TRACK; }

void play_level8(Game game) {
    Console& console = game.console;
    // Told at every entry, whatever the settings and however often cleared.
    clear_screen(console);
    narrate(console, INTRO);
    std::optional<Outcome> outcome = fly(game);
    if (!outcome) return;
    switch (*outcome) {
        case Outcome::crashed: return ending(console, CRASHED, FAILURE_CLOSING);
        case Outcome::wrong_answer: return ending(console, WRONG_ANSWER, FAILURE_CLOSING);
        case Outcome::cleared: return the_end(game);
    }
}

}  // namespace qbx
