// What a redraw costs the terminal. Over a pty: bytes and write calls of
// main-menu redraws that change nothing on the screen. In process: bytes
// of a one-step maze turn against the cells it changes, and the time it
// takes to build a frame.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "counted_writes.h"
#include "platform/posix/fake_terminal.h"
#include "platform/posix/input.h"
#include "platform/ansi/screen_output.h"
#include "platform/posix/terminal.h"

namespace {

using namespace qbx::platform;

struct Line {
    int attribute;
    const char* text;
};

// The main menu as the game draws it: the title in seven colours, then its lines.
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

template <class T>
void draw_menu(T& out) {
    out.clear_screen();
    for (const Line& line : MENU) {
        out.set_attribute(line.attribute);
        out.write(line.text);
    }
    out.set_attribute(7);
}

// A maze as big as the largest level's under its header: walls round the
// edge and in every other row, the player at `column`.
void draw_maze(ScreenOutput& out, int column) {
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

void redraws_over_a_pty() {
    constexpr int REDRAWS = 100;
    FakeTerminal fake(FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    terminal.set_cursor_visible(false);  // as after the sign-in
    // The player: keys all the time, so every wait ends soon after it begins.
    std::atomic<bool> done{false};
    std::thread player([&] {
        fake.wait_for("\x1b[?2026l");
        while (!done) {
            fake.type("x");
            usleep(500);
        }
    });
    draw_menu(terminal);
    bench::counted_fd = fake.fd();
    terminal.wait_key();
    long first_bytes = bench::bytes;
    bench::bytes = bench::writes = 0;
    for (int i = 1; i < REDRAWS; ++i) {
        draw_menu(terminal);
        terminal.wait_key();
    }
    bench::counted_fd = -1;
    done = true;
    player.join();
    std::printf("main menu: first frame %ld bytes; an identical redraw %.1f bytes in %.2f write calls "
                "(goal: <= 16 bytes)\n",
                first_bytes, static_cast<double>(bench::bytes) / (REDRAWS - 1),
                static_cast<double>(bench::writes) / (REDRAWS - 1));
}

// The player walks along a corridor: each turn redraws the whole maze, and
// only the two cells of the step go out.
void maze_turns() {
    constexpr int STEPS = 20;
    TerminalEncoding encoding("UTF-8");
    ScreenOutput out(encoding, {30, 80});
    out.set_cursor_visible(false);
    draw_maze(out, 3);
    out.take_frame();
    std::size_t first = 0;
    std::size_t sent = 0;
    std::size_t escapes = 0;
    std::size_t cell_bytes = 0;
    for (int step = 1; step <= STEPS; ++step) {
        View before = out.view();
        draw_maze(out, 3 + (step <= STEPS / 2 ? step : STEPS - step));  // there and back
        View after = out.view();
        std::string frame = out.take_frame();
        if (step == 1) first = frame.size();
        sent += frame.size();
        for (std::size_t at = frame.find('\x1b'); at != std::string::npos; at = frame.find('\x1b', at + 1))
            escapes += frame.find_first_of("ABCDGHJKmlh", at + 2) - at + 1;
        for (std::size_t i = 0; i < after.grid.cells.size(); ++i) {
            const Cell& cell = after.grid.cells[i];
            if (looks_same(cell, before.grid.cells[i]) || cell.part == Cell::wide_right) continue;
            cell_bytes += cell.glyph > 0xFF ? encoding.glyph(cell.glyph).size() : 1;
        }
    }
    std::printf("maze turn, one step: %zu bytes the first time; over %d steps %.1f bytes a step for cells whose "
                "glyphs take %.1f: %.2f times (goal: <= 1.2), %.1f of them cursor moves and colours; write calls "
                "per frame: 1\n",
                first, STEPS, static_cast<double>(sent) / STEPS, static_cast<double>(cell_bytes) / STEPS,
                static_cast<double>(sent) / cell_bytes, static_cast<double>(escapes) / STEPS);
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
    ScreenOutput out(encoding, {30, 80});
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
    std::printf("frame build: %.1f us for a main-menu redraw, %.1f us for a maze turn, %.1f us for a full "
                "repaint of the maze (%zu bytes in all)\n",
                menu, turn, repaint, sent);
}

}  // namespace

int main() {
    redraws_over_a_pty();
    maze_turns();
    frame_build_cost();
    return 0;
}
