// The held keys, kept from decoded key events: exact for keys whose release
// is reported, a short window after arrival for keys that only arrive (and
// only until another key arrives).
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/key_decoder.h"

namespace qbx::platform {

class KeyState {
public:
    // A tapped key reads as held this long after it arrived: longer than a
    // terminal's auto-repeat interval (25-40 ms), so a key held down stays
    // down once it repeats, and short enough that a tap is gone by the next
    // 50 ms frame after one.
    static constexpr int TAP_HOLD_MS = 60;
    // While a level polls every 50 ms frame, a key byte counts for two
    // frames: a held key then stays up across auto-repeat intervals as slow
    // as 100 ms (desktops repeat every 30-90 ms), and a tap lifts for two
    // frames. The delay before repeating starts (250-660 ms) is not bridged:
    // every tap would then count as that long a hold.
    static constexpr int REAL_TIME_HOLD_MS = 100;

    void set_real_time(bool on) { hold_ms_ = on ? REAL_TIME_HOLD_MS : TAP_HOLD_MS; }

    void apply(const KeyEvent& event, std::int64_t now_ms);
    bool held(int vk, std::int64_t now_ms) const;
    // Lets go of every key: while key reports were off (a typed line, a
    // stop) a key may have been let go unseen.
    void release_all();
    // Ctrl+C was pressed: the player closed the game.
    bool interrupted() const { return interrupted_; }

private:
    std::map<int, int> down_;  // key code -> virtual key, pressed and not released
    // Ctrl reported as a modifier of the latest other key's event.
    bool ctrl_by_modifier_ = false;
    static constexpr std::int64_t NEVER = INT64_MIN / 2;
    std::array<std::int64_t, 128> tapped_at_ = make_never();
    bool interrupted_ = false;
    int hold_ms_ = TAP_HOLD_MS;

    static constexpr std::array<std::int64_t, 128> make_never() {
        std::array<std::int64_t, 128> a{};
        a.fill(NEVER);
        return a;
    }
};

}  // namespace qbx::platform
