// What one main-menu redraw costs the terminal: bytes and write calls from
// the clear to the key wait. Every write the backend makes is counted.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/posix/fake_terminal.h"
#include "platform/posix/terminal.h"

namespace {

std::atomic<int> counted_fd{-1};
std::atomic<long> writes{0};
std::atomic<long> bytes{0};

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    ssize_t n = real(fd, data, size);
    if (fd == counted_fd && n > 0) {
        ++writes;
        bytes += n;
    }
    return n;
}

namespace {

using qbx::platform::PosixTerminal;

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

void redraw(PosixTerminal& terminal) {
    terminal.clear_screen();
    for (const Line& line : MENU) {
        terminal.set_attribute(line.attribute);
        terminal.write(line.text);
    }
    terminal.set_attribute(7);
    terminal.wait_key();
}

}  // namespace

int main() {
    constexpr int REDRAWS = 100;
    long text_bytes = 0;
    for (const Line& line : MENU) text_bytes += static_cast<long>(std::string(line.text).size());

    qbx::platform::FakeTerminal fake(qbx::platform::FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    // The player: a key after every frame.
    std::thread player([&] {
        std::size_t at = 0;
        for (int i = 0; i < REDRAWS; ++i) {
            at = fake.wait_for("\x1b[?2026l", at);
            fake.type("x");
        }
    });
    counted_fd = fake.fd();
    for (int i = 0; i < REDRAWS; ++i) redraw(terminal);
    counted_fd = -1;
    player.join();

    std::printf("main-menu redraw: %.1f bytes in %.2f write calls per redraw (%ld bytes of GBK text)\n",
                static_cast<double>(bytes) / REDRAWS, static_cast<double>(writes) / REDRAWS, text_bytes);
    return 0;
}
