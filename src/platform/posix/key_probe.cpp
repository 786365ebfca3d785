#include "platform/posix/key_probe.h"

#include <string_view>

#include "platform/posix/write_fully.h"

namespace qbx::platform {
namespace {

// Sends a query that ends with the device-attributes request and waits for
// the answer to it. Returns the flags of the last kitty flags answer that
// came before, or -1 when none did.
int ask(int out_fd, InputReader& input, std::string_view query) {
    if (!write_fully(out_fd, query)) return -1;
    const std::int64_t deadline = monotonic_ns() + KEY_PROBE_MS * 1'000'000LL;
    int flags = -1;
    while (monotonic_ns() < deadline) {
        for (const KeyEvent& e : input.wait(deadline)) {
            if (e.kind == KeyEvent::flags_reply) flags = e.code;
            if (e.kind == KeyEvent::attributes_reply) return flags;
        }
    }
    return flags;
}

// What exact keys need: press, repeat and release events (2), and every
// key as an escape code (8), so that Ctrl reports its own press.
constexpr int NEEDED_FLAGS = 2 | 8;

}  // namespace

KeyMode probe_keyboard(int out_fd, InputReader& input) {
    if (ask(out_fd, input, "\x1b[?u\x1b[c") < 0) return KeyMode::fallback;
    // Some terminals know the protocol but not all of it: push the flags for
    // a moment and see which ones the terminal grants.
    int granted = ask(out_fd, input, "\x1b[>11u\x1b[?u\x1b[<u\x1b[c");
    return granted >= 0 && (granted & NEEDED_FLAGS) == NEEDED_FLAGS ? KeyMode::exact : KeyMode::fallback;
}

}  // namespace qbx::platform
