// The time it takes to build a frame of the main menu and of a maze, in
// process (what the frames send is measured on real play by the screens
// bench), and what a window far larger than the game draws in costs.
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "platform/ansi/ansi_screen.h"
#include "platform/posix/input.h"

namespace {

using namespace qbx::platform;

struct Line {
    int attribute;
    const char* text;
};

// The main menu as the game draws it: the title in seven colours, then its lines.
// clang-format off
const Line MENU[] = {
    {14, "新"}, {7, "·"}, {4, "奇"}, {6, "葩"}, {2, "闯"}, {1, "关"}, {5, "记\n"},
    {8, "请选择想要游玩的章节:\n"},
    {12, "第一章节:矩阵探秘(冒险中)\n"},
    {8, "第二章节:暂未解锁(0/7)\n"},
    {8, "第三章节:暂未解锁(0/16)\n"},
    {7, "成就列表:按下数字9查看\n"},
    {6, "按字母S进入老墨的良心商店!\n\n"},
    {9, "想要查看游戏动态?按Ctrl+Z查看公告或按G进入官网!\n"},
    {14, "冷知识:按下Ctrl+E即可进入控制台!\n"},
    {13, "按数字0对游戏进度进行存档\n"},
    {13, "温馨提示:存档码输错了怎么办?进入控制台进行调整!\n\n"},
    {14, "已是最新版本\n"},
};
// clang-format on

void draw_menu(AnsiScreen& out) {
    out.clear_screen();
    for (const Line& line : MENU) {
        out.set_attribute(line.attribute);
        out.write(line.text);
    }
    out.set_attribute(7);
}

// A maze as big as the largest level's under its header: walls round the
// edge and in every other row, the player at `column`.
void draw_maze(AnsiScreen& out, int column) {
    constexpr int ROWS = 25;
    constexpr int COLUMNS = 30;
    out.clear_screen();
    out.set_attribute(11);
    out.write("第七关:迷宫\n\n");
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            bool wall = r == 0 || r == ROWS - 1 || c == 0 || c == COLUMNS - 1 || (r % 2 == 0 && c % 3 != 1);
            if (r == 1 && c == column) {
                out.set_attribute(7);
                out.write("我");
            } else if (wall) {
                out.set_attribute(10);
                out.write("墙");
            } else {
                out.write("  ");
            }
        }
        out.write("\n");
    }
    out.set_attribute(7);
}

template <class F>
double microseconds_per(int times, F&& build) {
    const std::int64_t start = monotonic_ns();
    for (int i = 0; i < times; ++i) build(i);
    return static_cast<double>(monotonic_ns() - start) / 1000.0 / times;
}

void frame_build_cost() {
    constexpr int TIMES = 2000;
    TerminalEncoding encoding("UTF-8");
    AnsiScreen out(encoding, {30, 80});
    std::size_t sent = 0;
    double menu = microseconds_per(TIMES, [&](int) {
        draw_menu(out);
        sent += out.take_frame().size();
    });
    double turn = microseconds_per(TIMES, [&](int i) {
        draw_maze(out, 3 + i % 2);
        sent += out.take_frame().size();
    });
    double repaint = microseconds_per(TIMES, [&](int) {
        out.resize({30, 80});  // the same size: everything is painted again
        sent += out.take_frame().size();
    });
    std::printf(
        "frame build: %.1f us for a main-menu redraw, %.1f us for a maze turn, %.1f us for a full "
        "repaint of the maze (%zu bytes in all)\n",
        menu, turn, repaint, sent);
}

long peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Huge windows, at the start and by a resize in the middle of the game:
// the game draws in at most ScreenModel::MOST_WINDOW of them, so neither
// time nor memory grows with the window beyond that.
void huge_window_cost() {
    constexpr int TIMES = 20;
    TerminalEncoding encoding("UTF-8");
    const ScreenSize most = ScreenModel::MOST_WINDOW;
    std::printf("huge windows (the game draws in at most %dx%d):\n", most.columns, most.rows);
    for (ScreenSize window : {ScreenSize{32, 80}, most, ScreenSize{10000, 10000}, ScreenSize{65535, 65535}}) {
        double first = microseconds_per(1, [&](int) {
            AnsiScreen out(encoding, window);
            draw_menu(out);
            out.take_frame();
        });
        AnsiScreen out(encoding, {32, 80});
        draw_menu(out);
        out.take_frame();
        double resized = microseconds_per(TIMES, [&](int i) {
            out.resize(i % 2 ? window : ScreenSize{32, 80});
            out.take_frame();
        });
        double turn = microseconds_per(TIMES, [&](int i) {
            draw_maze(out, 3 + i % 2);
            out.take_frame();
        });
        std::printf(
            "  %5dx%-5d: %.2f ms for the first frame, %.2f ms for a resize and its repaint, %.2f ms "
            "for a maze turn; peak memory so far %ld MB\n",
            window.columns, window.rows, first / 1000, resized / 1000, turn / 1000, peak_memory_mb());
    }
}

}  // namespace

int main() {
    frame_build_cost();
    huge_window_cost();
    return 0;
}
