// Watching a recorded run: where in it the viewer is, how fast it plays,
// and what the window shows. Pure: time is handed in, keys are bytes as a
// terminal sends them, the screen is a view to paint. A thin driver per
// platform takes the real terminal's keys and clock to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_model.h"
#include "watch/recorded_run.h"

namespace qbx {

// The idle limit by default: no wait of the player plays longer.
inline constexpr long long DEFAULT_IDLE_LIMIT_MS = 2000;
// An idle limit as written on the command line ("2", "0.5"), in ms; none
// for what is no number of seconds from 0 to an hour.
std::optional<long long> idle_limit_ms(std::string_view seconds);

struct ViewerCommand {
    enum Kind {
        pause,           // Space: pause or play on (from the start again at the end)
        faster,          // +
        slower,          // -
        step_forward,    // . (or Right): one frame, paused
        step_back,       // , (or Left)
        next_level,      // n
        previous_level,  // p
        go_to_level,     // 1-9: that level's next start; 0 and Home: the beginning
        beginning,
        status,  // ?: the status line over the game's last row, or away again
        quit,    // q, Ctrl+C
    } kind;
    int level = 0;

    friend bool operator==(const ViewerCommand&, const ViewerCommand&) = default;
};

// The commands in the bytes a terminal sent (keys it sends no bytes for
// are none); an escape sequence cut off at the end counts for nothing.
std::vector<ViewerCommand> viewer_commands(std::string_view bytes);

// Speeds from a quarter to 16 times the player's, in quarters.
inline constexpr int SPEED_QUARTERS[] = {1, 2, 4, 8, 16, 32, 64};

class Viewer {
public:
    Viewer(const RecordedRun& run, long long idle_limit_ms);

    void command(const ViewerCommand& command);
    // Real time passes: the run plays on at its speed unless paused.
    void advance(long long real_ms);
    // Real milliseconds until the next frame comes up; -1 while nothing
    // moves (paused, or at the end).
    long long next_frame_in() const;

    std::size_t position() const { return position_; }
    bool paused() const { return paused_; }
    bool at_end() const { return at_end_; }
    bool quit() const { return quit_; }
    int speed_quarters() const { return SPEED_QUARTERS[speed_]; }
    // The run's time at this frame, as the player took it.
    long long run_ms() const;
    // Level, time, speed and the keys held at this frame (ASCII).
    std::string status_line() const;
    // The frame in a window of this size, with the status line on the row
    // below the game's when the window has one (else when asked for).
    platform::View screen(platform::ScreenSize window) const;

private:
    long long shown_ms(std::size_t frame) const;
    void go_to(std::size_t frame);

    const RecordedRun& run_;
    long long idle_limit_ms_;
    std::size_t position_ = 0;
    long long elapsed_quarters_ = 0;  // of the frame's shown time, at speed 1 = 4 a ms
    int speed_ = 2;
    bool paused_ = false;
    bool at_end_ = false;
    bool quit_ = false;
    bool status_asked_ = false;
};

// Each level's time from its start to its end, and the whole run's.
std::string run_summary(const RecordedRun& run);
// m:ss.s
std::string run_time(long long ms);

}  // namespace qbx
