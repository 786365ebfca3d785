// The pipe run on the real backend over a pty: how long a frame takes
// against its 50 ms wait (what a frame sends is measured on a whole flight
// by the screens bench). The runs are flown without a key (down onto the
// floor); a stand-in player skips the stories with Ctrl+Z and answers each
// key wait.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "console/console.h"
#include "levels/levels.h"
#include "platform/forwarding_terminal.h"
#include "platform/posix/fake_terminal.h"
#include "platform/posix/input.h"
#include "platform/posix/terminal.h"
#include "progress/progress.h"

namespace {

using namespace qbx::platform;

constexpr int FRAME_MS = 50;
constexpr int NARRATION_MS = 30;

// The real terminal with a stopwatch on the frame waits and a player.
class FrameMeter : public ForwardingTerminal {
public:
    FrameMeter(PosixTerminal& inner, FakeTerminal& fake) : ForwardingTerminal(inner), fake_(fake) {}

    // A key well after the wait began, so that the Ctrl+Z that skipped the
    // story has long been let go when the run polls it.
    void wait_key() override {
        skipped_ = false;
        frame_starts_.emplace_back();
        std::thread player([this] {
            usleep(250'000);
            fake_.type(" ");
        });
        inner_.wait_key();
        player.join();
    }

    void sleep_ms(int ms) override {
        if (ms == NARRATION_MS && !skipped_) {
            fake_.type("\x1a");
            skipped_ = true;
        }
        if (ms != FRAME_MS) return inner_.sleep_ms(ms);
        frame_starts_.back().push_back(monotonic_ns());
        inner_.sleep_ms(ms);
    }

    // Every gap from one frame's wait to the next, in ms, within a run.
    std::vector<double> periods() const {
        std::vector<double> gaps;
        for (const auto& run : frame_starts_)
            for (std::size_t i = 1; i < run.size(); ++i) gaps.push_back((run[i] - run[i - 1]) / 1e6);
        return gaps;
    }

private:
    FakeTerminal& fake_;
    bool skipped_ = false;
    std::vector<std::vector<std::int64_t>> frame_starts_{1};
};

}  // namespace

int main() {
    constexpr int RUNS = 8;
    FakeTerminal fake(FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    FrameMeter meter(terminal, fake);
    qbx::Console console(meter);
    qbx::Progress progress;
    qbx::Random random;
    const qbx::platform::SaveFolder folder;  // the folder the bench runs in
    for (int i = 0; i < RUNS; ++i) qbx::play_level8({console, progress, random, folder});

    std::vector<double> gaps = meter.periods();
    double sum = 0;
    for (double g : gaps) sum += g;
    double mean = sum / static_cast<double>(gaps.size());
    double longest = *std::max_element(gaps.begin(), gaps.end());
    std::printf(
        "pipe-run frame: %.3f ms on average over %zu frames, longest %.3f ms; ratio to %d ms: %.5f "
        "(goal: at most 1.01)\n",
        mean, gaps.size(), longest, FRAME_MS, mean / FRAME_MS);
    return 0;
}
