// A recorded run played through the game once, on the virtual clock, and
// kept as the frames a player saw: every screen the game showed when it
// slept (a narrated glyph, a pipe-run frame) or waited for the player. Any
// frame can be looked at again, backwards too, without playing the game
// again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "platform/terminal.h"

namespace qbx {

struct RunFrame {
    long long played_ms = 0;    // the run's time when the frame comes up, as the player took it
    long long duration_ms = 0;  // how long it stayed: the sleep, or the player's time at a wait
    bool wait = false;          // the game waited for the player here
    bool timed_wait = false;    // the recording says how long the player took at it
    bool step = false;          // a frame one step goes to: a wait, or a frame of real-time play
    int level = 0;              // the level it belongs to, 0 outside the levels
    std::vector<int> held;      // the keys held (virtual-key codes) that the game saw
};

// A level from the launch screen to the menu the game comes back to.
struct LevelSpan {
    int level;
    std::size_t start;  // frames
    std::size_t end;    // the first frame after it, or the number of frames
    long long ms;       // played time
};

class RecordedRun {
public:
    // The game from its start, on the terminal it is given.
    using Game = std::function<void(platform::Terminal&)>;

    // Plays a session (UTF-8 session text) through the game (whose save
    // and version files land in the folder it was given), laid out for a
    // console whose glyphs take these columns.
    // Throws platform::SessionSyntaxError for a session it cannot read.
    static RecordedRun play(const std::string& session, const Game& game,
                            platform::GlyphColumns columns = platform::double_width,
                            std::size_t memory_cells = MEMORY_CELLS);

    // What the frames may hold, in cells (a frame counts as one, and its
    // cells kept), about 200 MB: a recording longer than that (no one
    // plays so long) is watched up to there.
    static constexpr std::size_t MEMORY_CELLS = 16 * 1024 * 1024;

    std::size_t size() const { return frames_.size(); }
    const RunFrame& frame(std::size_t index) const { return frames_[index]; }
    // The screen of a frame, as a window of the game's 32 rows and 80
    // columns shows it.
    platform::View view(std::size_t index) const;
    const std::vector<LevelSpan>& levels() const { return levels_; }
    long long played_ms() const;

    // Why the run stopped early, when it did: the game drew a screen the
    // recording did not see (its check value differs) at the last frame,
    // or the session and the game disagreed. Empty when it played through.
    const std::string& stopped_because() const { return stopped_because_; }
    bool diverged() const { return diverged_; }

private:
    friend class RunCapture;

    // Every KEYFRAME_EVERY-th frame keeps its whole screen, the others the
    // cells that changed since the frame before.
    static constexpr std::size_t KEYFRAME_EVERY = 32;
    struct CellChange {
        std::uint32_t index;
        platform::Cell cell;
    };
    struct Picture {
        std::vector<platform::Cell> cells;  // keyframes only
        std::vector<CellChange> changes;
        int cursor_row, cursor_column;
        bool cursor_visible;
    };
    void add(RunFrame frame, const platform::View& view);

    std::vector<RunFrame> frames_;
    std::vector<Picture> pictures_;
    std::size_t cells_left_ = MEMORY_CELLS;
    platform::View last_;
    std::vector<LevelSpan> levels_;
    std::string stopped_because_;
    bool diverged_ = false;
};

// "第三关" in a screen's text (GBK) to 3; 0 when it names no level.
int level_named_in(const std::string& gbk);

}  // namespace qbx
