#include "platform/posix/key_probe.h"

#include <string_view>

#include "platform/posix/write_fully.h"

namespace qbx::platform {
namespace {

// The answers to a query that ends with the device-attributes request,
// which every terminal answers.
struct Answers {
    int flags = -1;  // of the last kitty flags answer, -1 when none came
    int synchronized_output = 0;  // the state of mode 2026, 0 when not known
    TerminalKind kind = TerminalKind::unknown;
};

Answers ask(int out_fd, InputReader& input, std::string_view query) {
    Answers answers;
    if (!write_fully(out_fd, query)) return answers;
    const std::int64_t deadline = monotonic_ns() + KEY_PROBE_MS * 1'000'000LL;
    while (monotonic_ns() < deadline) {
        for (const KeyEvent& e : input.wait(deadline)) {
            if (e.kind == KeyEvent::flags_reply) answers.flags = e.code;
            if (e.kind == KeyEvent::synchronized_output_reply) answers.synchronized_output = e.code;
            if (e.kind == KeyEvent::version_reply) answers.kind = static_cast<TerminalKind>(e.code);
            if (e.kind == KeyEvent::attributes_reply) return answers;
        }
    }
    return answers;
}

// What exact keys need: press, repeat and release events (2), and every
// key as an escape code (8), so that Ctrl reports its own press.
constexpr int NEEDED_FLAGS = 2 | 8;

// Mode 2026 set or reset (1, 2) or set for good (3); 4 is reset for good.
bool has_synchronized_output(int state) { return state >= 1 && state <= 3; }

}  // namespace

TerminalAnswers probe_terminal(int out_fd, InputReader& input) {
    const Answers first = ask(out_fd, input, "\x1b[?u\x1b[?2026$p\x1b[>0q\x1b[c");
    TerminalAnswers answers;
    answers.synchronized_output = has_synchronized_output(first.synchronized_output);
    answers.kind = first.kind;
    if (first.flags < 0) return answers;
    // Some terminals know the protocol but not all of it: push the flags for
    // a moment and see which ones the terminal grants.
    int granted = ask(out_fd, input, "\x1b[>11u\x1b[?u\x1b[<u\x1b[c").flags;
    if (granted >= 0 && (granted & NEEDED_FLAGS) == NEEDED_FLAGS) answers.keys = KeyMode::exact;
    return answers;
}

}  // namespace qbx::platform
