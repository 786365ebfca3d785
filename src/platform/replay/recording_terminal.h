// Writes a session file of a real game as it is played, so that the game
// can be replayed exactly (`qbx --record FILE`, then `qbx --replay FILE`).
#pragma once

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forwarding_terminal.h"
#include "platform/screen_model.h"

namespace qbx::platform {

// The session file took no more (a full disk): the game stops.
struct SessionNotWritten : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Milliseconds on a clock that only goes forward (the terminal's): how
// long the player takes at a wait.
using WaitClock = std::function<long long()>;

class RecordingTerminal : public ForwardingTerminal {
public:
    RecordingTerminal(Terminal& inner, std::ostream& session, WaitClock clock);

    void write(std::string_view gbk) override;
    void set_attribute(int attribute) override;
    void clear_screen() override;
    void set_cursor_visible(bool visible) override;

    bool key_held(int virtual_key) override;
    void wait_key() override;
    void sleep_ms(int ms) override;
    void message_box(std::string_view caption, std::string_view text) override;
    bool read_line(std::string& line) override;
    void download(const std::string& url, const std::string& path) override;

private:
    // The keys held right after a key wait, as the game is about to poll.
    void record_keys();
    // The polls after each sleep become timed lines (`hold`, `idle`), one
    // per run of sleeps that saw the same keys, written before the next
    // wait's own line: so held keys that steer a real-time level or cut a
    // story short replay as they were played.
    void end_interval();
    void write_intervals();
    void put(const std::string& lines);
    // Before each wait's own line: how long the player took there, and
    // the check value of the screen they saw.
    struct Wait {
        long long start_ms;
        std::string check;
    };
    Wait begin_wait();
    void end_wait(const Wait& wait);

    struct Interval {
        std::set<int> keys;
        int ms;
    };

    std::ostream& session_;
    WaitClock clock_;
    ScreenModel screen_;  // what the game has drawn, for its check values
    std::set<int> polled_held_;
    int interval_ms_ = -1;  // the last sleep's; -1: none since the last wait
    std::vector<Interval> intervals_;
};

}  // namespace qbx::platform
