// Back-to-back sleeps keep their pace whatever the writing between them
// costs: 200 narrated bytes take 200 × 30 ms, not that plus 200 writes.
#pragma once

#include <cstdint>

namespace qbx::platform {

class SleepPace {
public:
    // When a sleep of `ms` that starts at `now_ns` ends. A sleep that starts
    // soon after the previous one ended goes on from that end.
    std::int64_t deadline(std::int64_t now_ns, int ms) {
        bool continues = last_end_ns_ != 0 && now_ns - last_end_ns_ < SLACK_NS;
        last_end_ns_ = (continues ? last_end_ns_ : now_ns) + (ms > 0 ? ms : 0) * NS_PER_MS;
        return last_end_ns_;
    }
    // Any other wait (a key, a line, a box) starts the pace anew.
    void break_off() { last_end_ns_ = 0; }

    static constexpr std::int64_t NS_PER_MS = 1'000'000;

private:
    static constexpr std::int64_t SLACK_NS = 10 * NS_PER_MS;
    std::int64_t last_end_ns_ = 0;
};

}  // namespace qbx::platform
