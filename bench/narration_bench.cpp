// How long 200 narrated bytes take on the real backend: the narration
// writes one byte and sleeps 30 ms, 200 times, which must come to 6.0 s.
#include <cstdio>
#include <string>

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
    const std::int64_t start = monotonic_ns();
    for (char byte : text) {
        terminal.write(std::string_view(&byte, 1));
        terminal.sleep_ms(PER_BYTE_MS);
    }
    const double seconds = (monotonic_ns() - start) / 1e9;
    const double expected = BYTES * PER_BYTE_MS / 1000.0;
    std::printf("narration: %d bytes in %.4f s; ratio to %.1f s: %.5f (goal: within 1%%)\n", BYTES, seconds,
                expected, seconds / expected);
    return 0;
}
