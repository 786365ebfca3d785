// Writes a session file of a real game as it is played, so that the game
// can be replayed exactly (`qbx --record FILE`, then `qbx --replay FILE`).
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace qbx::platform {

class RecordingTerminal : public Terminal {
public:
    RecordingTerminal(Terminal& inner, std::ostream& session);

    void write(std::string_view gbk) override { inner_.write(gbk); }
    void set_attribute(int attribute) override { inner_.set_attribute(attribute); }
    void clear_screen() override { inner_.clear_screen(); }
    void set_cursor_visible(bool visible) override { inner_.set_cursor_visible(visible); }
    bool key_held(int virtual_key) override;
    bool exact_keys() const override { return inner_.exact_keys(); }
    void set_real_time(bool on) override { inner_.set_real_time(on); }
    void wait_key() override;
    void sleep_ms(int ms) override;
    void message_box(std::string_view caption, std::string_view text) override;
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override { inner_.open_url(url); }
    void download(const std::string& url, const std::string& path) override;
    long long clock_seconds() override { return inner_.clock_seconds(); }

private:
    // The keys held right after a key wait, as the game is about to poll.
    void record_keys();
    // The polls after each sleep become timed lines (`hold`, `idle`), one
    // per run of sleeps that saw the same keys, written before the next
    // wait's own line: so held keys that steer a real-time level or cut a
    // story short replay as they were played.
    void end_interval();
    void write_intervals();

    struct Interval {
        std::set<int> keys;
        int ms;
    };

    Terminal& inner_;
    std::ostream& session_;
    std::set<int> polled_held_;
    int interval_ms_ = -1;  // the last sleep's; -1: none since the last wait
    std::vector<Interval> intervals_;
};

}  // namespace qbx::platform
