// 200 narrated bytes on the real backend over a pty: the narration writes
// one byte and sleeps 30 ms, 200 times, which must come to 6.0 s; and what
// the terminal gets for it, against the text itself.
#include <cstdio>
#include <string>

#include "counted_writes.h"
#include "platform/ansi/encoding.h"
#include "platform/posix/fake_terminal.h"
#include "platform/posix/input.h"
#include "platform/posix/terminal.h"

int main() {
    using namespace qbx::platform;
    constexpr int BYTES = 200;
    constexpr int PER_BYTE_MS = 30;
    std::string text;
    while (text.size() < BYTES) text += "矩阵探秘";  // glyphs, so half of the writes hold a lead byte back
    text.resize(BYTES);

    FakeTerminal fake(FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    terminal.set_attribute(13);
    terminal.sleep_ms(0);  // the screen set up before the narration
    bench::counted_fd = fake.fd();
    const std::int64_t start = monotonic_ns();
    for (char byte : text) {
        terminal.write(std::string_view(&byte, 1));
        terminal.sleep_ms(PER_BYTE_MS);
    }
    const double seconds = (monotonic_ns() - start) / 1e9;
    bench::counted_fd = -1;
    const double expected = BYTES * PER_BYTE_MS / 1000.0;
    const auto shown = static_cast<double>(TerminalEncoding("UTF-8").convert(text).size());
    std::printf("narration: %d bytes in %.4f s; ratio to %.1f s: %.5f (goal: within 1%%)\n", BYTES, seconds, expected,
                seconds / expected);
    std::printf(
        "narration: %ld bytes sent for %d GBK bytes (%.0f as UTF-8): %.2f per text byte in the "
        "terminal's encoding (goal: <= 1.2), %.2f per GBK byte\n",
        bench::bytes.load(), BYTES, shown, bench::bytes / shown, bench::bytes / static_cast<double>(BYTES));
    return 0;
}
