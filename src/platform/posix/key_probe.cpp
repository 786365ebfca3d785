#include "platform/posix/key_probe.h"

#include <string_view>

#include "platform/posix/write_fully.h"

namespace qbx::platform {
namespace {

constexpr std::string_view FIRST_QUESTIONS = "\x1b[?u\x1b[?2026$p\x1b[>0q\x1b[c";

std::int64_t probe_deadline() { return monotonic_ns() + KEY_PROBE_MS * 1'000'000LL; }

// Takes the answers among the events; the others are not for the probe.
void take(TerminalProbe::Heard& heard, const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) {
        if (heard.complete || !is_answer(e)) continue;
        if (e.kind == KeyEvent::flags_reply) heard.flags = e.code;
        if (e.kind == KeyEvent::synchronized_output_reply) heard.synchronized_output = e.code;
        if (e.kind == KeyEvent::version_reply) heard.kind = static_cast<TerminalKind>(e.code);
        if (e.kind == KeyEvent::attributes_reply) heard.complete = true;
    }
}

void wait_for(TerminalProbe::Heard& heard, InputReader& input, std::int64_t deadline_ns) {
    while (!heard.complete && monotonic_ns() < deadline_ns) take(heard, input.wait_for_answers(deadline_ns));
}

// What exact keys need: press, repeat and release events (2), and every
// key as an escape code (8), so that Ctrl reports its own press.
constexpr int NEEDED_FLAGS = 2 | 8;

// Mode 2026 set or reset (1, 2) or set for good (3); 4 is reset for good.
bool has_synchronized_output(int state) { return state >= 1 && state <= 3; }

}  // namespace

TerminalProbe::TerminalProbe(int out_fd)
    : out_fd_(out_fd), asked_(write_fully(out_fd, FIRST_QUESTIONS)), deadline_ns_(probe_deadline()) {}

void TerminalProbe::hear(const std::vector<KeyEvent>& events) { take(first_, events); }

TerminalAnswers TerminalProbe::finish(InputReader& input) {
    TerminalAnswers answers;
    if (!asked_) return answers;
    wait_for(first_, input, deadline_ns_);
    answers.synchronized_output = has_synchronized_output(first_.synchronized_output);
    answers.kind = first_.kind;
    if (first_.flags < 0) return answers;
    // Some terminals know the protocol but not all of it: push the flags for
    // a moment and see which ones the terminal grants.
    Heard granted;
    if (!write_fully(out_fd_, "\x1b[>11u\x1b[?u\x1b[<u\x1b[c")) return answers;
    wait_for(granted, input, probe_deadline());
    if (granted.flags >= 0 && (granted.flags & NEEDED_FLAGS) == NEEDED_FLAGS) answers.keys = KeyMode::exact;
    return answers;
}

TerminalAnswers probe_terminal(int out_fd, InputReader& input) { return TerminalProbe(out_fd).finish(input); }

}  // namespace qbx::platform
