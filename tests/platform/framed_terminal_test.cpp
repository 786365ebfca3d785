#include "platform/framed_terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace qbx::platform {
namespace {

// A backend that notes each step the shared waits take, on a clock that
// only moves when it waits.
class StepLog : public FramedTerminal {
public:
    bool key_held(int) override { return false; }
    bool read_line(std::string&) override {
        show_for_input(true);
        steps += "read ";
        return false;
    }
    void open_url(const std::string&) override {}

    std::string steps;
    std::int64_t now = 1'000'000'000;
    std::int64_t last_deadline = 0;

private:
    FramePipeline& screen() override { return screen_; }
    void flush(bool for_line) override {
        steps += for_line ? "flush-for-line " : "flush ";
        screen_.send(layout_, for_line);
    }
    void take_pending_input() override { steps += "input "; }
    void wait_for_press(bool closes_box) override { steps += closes_box ? "box-key " : "key "; }
    void wait_until(std::int64_t deadline_ns) override {
        steps += "sleep ";
        last_deadline = deadline_ns;
        now = deadline_ns;
    }
    std::int64_t now_ns() override { return now; }
    void fetch(const std::string&, const std::string&) override { steps += "fetch "; }

    struct NoEncoding : FrameEncoder {
        void encode(const Frame&) override {}
    } layout_;
    FramePipeline screen_{{24, 80}, double_width, CellMatch::by_look};
};

// Input that came before a wait for the player is taken in before the
// screen goes out, so that only a key pressed once the player can see the
// screen ends the wait.
TEST(FramedTerminal, EveryWaitShowsTheScreenFirst) {
    struct Case {
        const char* what;
        void (*wait)(StepLog&);
        const char* steps;
        // clang-format off
    } cases[] = {
        {"a key", [](StepLog& t) { t.wait_key(); }, "input flush key "},
        {"a line", [](StepLog& t) { std::string line; t.read_line(line); }, "input flush-for-line read "},
        {"a drawn box", [](StepLog& t) { t.message_box("caption", "text"); }, "input flush box-key flush "},
        {"a download", [](StepLog& t) { t.download("https://example.org/v", "v.txt"); }, "flush fetch "},
        {"a sleep", [](StepLog& t) { t.sleep_ms(30); }, "flush sleep "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepLog terminal;
        c.wait(terminal);
        EXPECT_EQ(terminal.steps, c.steps);
    }
}

// Back-to-back sleeps keep their pace; any other wait starts it anew.
TEST(FramedTerminal, OnlySleepsKeepThePace) {
    constexpr std::int64_t MS = SleepPace::NS_PER_MS;
    struct Case {
        const char* what;
        void (*between)(StepLog&);
        std::int64_t second_deadline;  // the first ends at 30 ms, the second starts at 35
        // clang-format off
    } cases[] = {
        {"nothing", [](StepLog&) {}, 60 * MS},
        {"a key wait", [](StepLog& t) { t.wait_key(); }, 65 * MS},
        {"a line read", [](StepLog& t) { std::string line; t.read_line(line); }, 65 * MS},
        {"a download", [](StepLog& t) { t.download("https://example.org/v", "v.txt"); }, 65 * MS},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepLog terminal;
        const std::int64_t start = terminal.now;
        terminal.sleep_ms(30);
        c.between(terminal);
        terminal.now += 5 * MS;  // writing, or the wait, took this long
        terminal.sleep_ms(30);
        EXPECT_EQ(terminal.last_deadline - start, c.second_deadline);
    }
}

}  // namespace
}  // namespace qbx::platform
