// What a sequence that never ends costs: the terminal sends ESC [ and then
// 4 MB of digits, to the real backend over a pty, at key polls and at a
// line read. The CPU time the game's thread spends on it, and whether any
// of the digits got through as keys or typing.
#include <time.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/posix/fake_terminal.h"
#include "platform/posix/terminal.h"

namespace {

using namespace qbx::platform;

constexpr std::size_t DIGITS = 4 << 20;

double thread_cpu_ms() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string endless_sequence() { return "\x1b[" + std::string(DIGITS, '1'); }

void at_key_polls() {
    FakeTerminal fake(FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    std::atomic<bool> sent{false};
    const double start = thread_cpu_ms();
    std::thread player([&] {
        fake.type(endless_sequence());
        sent = true;
    });
    long digit_held = 0;
    auto waiting = [&] {
        int n = 0;
        ioctl(fake.fd(), FIONREAD, &n);
        return n;
    };
    while (!sent || waiting() > 0) digit_held += terminal.key_held('1');
    player.join();
    std::printf(
        "endless sequence: ESC [ and %zu MB of digits at key polls: %.0f ms of CPU (goal: < 200), "
        "digit 1 held at %ld polls (goal: 0)\n",
        DIGITS >> 20, thread_cpu_ms() - start, digit_held);
}

void at_a_line_read() {
    FakeTerminal fake(FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    const double start = thread_cpu_ms();
    std::thread player([&] { fake.type(endless_sequence() + "u" + "ok\r"); });
    std::string line;
    terminal.read_line(line);
    player.join();
    std::printf(
        "endless sequence: ESC [ and %zu MB of digits at a line read: %.0f ms of CPU (goal: < 200), "
        "line read '%s' (goal: 'ok')\n",
        DIGITS >> 20, thread_cpu_ms() - start, line.c_str());
}

}  // namespace

int main() {
    at_key_polls();
    at_a_line_read();
    return 0;
}
