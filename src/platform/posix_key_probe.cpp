/*
 * Finds out whether the terminal reports exact keys by sending two queries and reading the
 * replies.
 */
#include "platform/posix_key_probe.h"

#include "platform/posix_screen_output.h"

namespace qbx::platform {

KeyMode probe_keyboard(int out_fd, InputReader& input) {
    // The attributes query goes last: its reply ends the wait early, even when the flags query
    // went unanswered.
    if (!write_fully(out_fd, "\x1b[?u\x1b[c")) return KeyMode::fallback;
    const std::int64_t deadline = monotonic_ns() + KEY_PROBE_MS * 1'000'000LL;
    KeyMode mode = KeyMode::fallback;
    while (monotonic_ns() < deadline) {
        for (const KeyEvent& e : input.wait(deadline)) {
            if (e.kind == KeyEvent::flags_reply) mode = KeyMode::exact;
            if (e.kind == KeyEvent::attributes_reply) return mode;
        }
    }
    return mode;
}

}  // namespace qbx::platform
