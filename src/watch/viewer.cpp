/*
 * Turns the bytes a terminal sends into commands and keeps track of where in a recorded run the
 * viewer is. Commands and passing time move the same state: the frame, the time spent on it and
 * whether the end is reached. The status line and the screen are worked out from that state on
 * request and change nothing. Time is counted in quarters of a millisecond of the run, so the
 * slowest speed needs no fractions: a real millisecond adds 1 to 64 of them, and a frame uses up 4
 * for each millisecond it is shown. The run must hold at least one frame.
 */
#include "watch/viewer.h"

#include <algorithm>
#include <vector>

#include "platform/replay/screen_check.h"
#include "platform/terminal.h"

namespace qbx {

using namespace platform;

// Each round takes one key's bytes off the front, so several keys that arrive together give their
// commands in the order typed. A byte without a meaning is dropped alone, an unknown escape
// sequence whole.
std::vector<ViewerCommand> viewer_commands(std::string_view bytes) {
    std::vector<ViewerCommand> commands;
    while (!bytes.empty()) {
        const char c = bytes.front();
        std::size_t length = 1;
        if (c == '\x1b') {
            // Home is ESC [ H, ESC O H, ESC [ 1 ~ or ESC [ 7 ~; the arrows ESC [ C and ESC [ D.
            std::size_t end = 1;
            // ESC before any other byte is taken alone, and the byte after it is read as a key of
            // its own.
            if (bytes.size() > 1 && (bytes[1] == '[' || bytes[1] == 'O')) {
                // Bytes from 0x20 to 0x3F are parameters and the first one outside that range ends
                // the sequence. ESC [ 1 ; 5 C is thus swallowed in one piece, and its digits do
                // not jump to levels 1 and 5.
                end = 2;
                while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] < 0x40) ++end;
                if (end == bytes.size()) break;
                ++end;
            }
            const std::string_view sequence = bytes.substr(0, end);
            if (sequence == "\x1b[H" || sequence == "\x1bOH" || sequence == "\x1b[1~" || sequence == "\x1b[7~")
                commands.push_back({ViewerCommand::beginning});
            else if (sequence == "\x1b[C" || sequence == "\x1bOC")
                commands.push_back({ViewerCommand::step_forward});
            else if (sequence == "\x1b[D" || sequence == "\x1bOD")
                commands.push_back({ViewerCommand::step_back});
            length = end;
        } else if (c >= '1' && c <= '9') {
            commands.push_back({ViewerCommand::go_to_level, c - '0'});
        } else {
            switch (c) {
                case ' ': commands.push_back({ViewerCommand::pause}); break;
                case '+':
                case '=': commands.push_back({ViewerCommand::faster}); break;
                case '-':
                case '_': commands.push_back({ViewerCommand::slower}); break;
                case '.': commands.push_back({ViewerCommand::step_forward}); break;
                case ',': commands.push_back({ViewerCommand::step_back}); break;
                case 'n': commands.push_back({ViewerCommand::next_level}); break;
                case 'p': commands.push_back({ViewerCommand::previous_level}); break;
                case '0': commands.push_back({ViewerCommand::beginning}); break;
                case '?': commands.push_back({ViewerCommand::status}); break;
                case 'q':
                case 'Q':
                case '\x03': commands.push_back({ViewerCommand::quit}); break;
                default: break;
            }
        }
        bytes.remove_prefix(length);
    }
    return commands;
}

// Seconds are read digit by digit, without floating point: "1.25" gives 1000 + 200 + 50 = 1250.
std::optional<long long> idle_limit_ms(std::string_view seconds) {
    const std::size_t point = seconds.find('.');
    const std::string_view whole = seconds.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : seconds.substr(point + 1);
    const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    // Four digits at most keep the conversion far from overflow, and three decimals are whole
    // milliseconds. Both ".5" and "2." are refused, as a point needs digits on either side.
    if (whole.empty() || whole.size() > 4 || fraction.size() > 3 || !digits(whole) || !digits(fraction) ||
        (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    long long ms = std::stoll(std::string(whole)) * 1000;
    for (std::size_t i = 0, scale = 100; i < fraction.size(); ++i, scale /= 10)
        ms += (fraction[i] - '0') * static_cast<long long>(scale);
    // Four digits can still say more than an hour: "3600" passes, "3600.001" does not.
    if (ms > 3'600'000) return std::nullopt;
    return ms;
}

Viewer::Viewer(const RecordedRun& run, long long idle_limit_ms) : run_(run), idle_limit_ms_(idle_limit_ms) {}

// A wait plays as long as the player took, up to the idle limit; a wait
// whose time the recording does not know, for the idle limit.
long long Viewer::shown_ms(std::size_t frame) const {
    const RunFrame& f = run_.frame(frame);
    if (!f.wait) return f.duration_ms;
    // With a limit of 2000, a wait of 5000 ms plays for 2000 and one of 300 ms for 300.
    return f.timed_wait ? std::min(f.duration_ms, idle_limit_ms_) : idle_limit_ms_;
}

// A jump lands at the start of a frame's shown time and takes the run out of its end state. The
// pause stays as it was.
void Viewer::go_to(std::size_t frame) {
    position_ = std::min(frame, run_.size() - 1);
    elapsed_quarters_ = 0;
    at_end_ = false;
}

void Viewer::command(const ViewerCommand& command) {
    const std::vector<LevelSpan>& levels = run_.levels();
    switch (command.kind) {
        case ViewerCommand::pause:
            if (at_end_) {
                go_to(0);
                paused_ = false;
            } else {
                paused_ = !paused_;
            }
            break;
        case ViewerCommand::faster:
            // The time already spent on the frame needs no conversion here, because it counts the
            // run's time and not real time.
            speed_ = std::min(speed_ + 1, static_cast<int>(std::size(SPEED_QUARTERS)) - 1);
            break;
        case ViewerCommand::slower: speed_ = std::max(speed_ - 1, 0); break;
        case ViewerCommand::step_forward:
        case ViewerCommand::step_back: {
            paused_ = true;
            const bool forward = command.kind == ViewerCommand::step_forward;
            std::size_t frame = position_;
            // Frames not marked as steps are passed over. When no marked one is left in that
            // direction, the walk stops at the first or last frame.
            while (forward ? frame + 1 < run_.size() : frame > 0) {
                frame = forward ? frame + 1 : frame - 1;
                if (run_.frame(frame).step) break;
            }
            go_to(frame);
            break;
        }
        case ViewerCommand::next_level: {
            // The first span that starts later is the next one only because the spans stand in
            // order of their starts. After the last start the key does nothing.
            auto next =
                std::find_if(levels.begin(), levels.end(), [&](const LevelSpan& l) { return l.start > position_; });
            if (next != levels.end()) go_to(next->start);
            break;
        }
        case ViewerCommand::previous_level: {
            // The start must lie strictly before the position, so the key can go back further when
            // pressed on a level's first frame. With starts at 10 and 50, frame 70 goes to 50,
            // then to 10, then to 0.
            auto previous =
                std::find_if(levels.rbegin(), levels.rend(), [&](const LevelSpan& l) { return l.start < position_; });
            go_to(previous != levels.rend() ? previous->start : 0);
            break;
        }
        case ViewerCommand::go_to_level: {
            // The next start of that level, or its first one.
            const LevelSpan* found = nullptr;
            // A span found at or before the position gives way to the first one after it, and that
            // one is kept. With starts at 10, 40 and 90 and the viewer at 20, 10 is replaced by 40
            // and 90 is passed over; at 95 it stays 10.
            for (const LevelSpan& l : levels)
                if (l.level == command.level && (!found || (found->start <= position_ && l.start > position_)))
                    found = &l;
            if (found) go_to(found->start);
            break;
        }
        case ViewerCommand::beginning: go_to(0); break;
        case ViewerCommand::status: status_asked_ = !status_asked_; break;
        case ViewerCommand::quit: quit_ = true; break;
    }
}

// One call can pass several frames, and what is left over counts for the frame it stops on. At
// double speed 100 ms add 800 quarters: three frames of 60 ms take 240 each, and the fourth starts
// with 80.
void Viewer::advance(long long real_ms) {
    if (paused_ || at_end_ || real_ms <= 0) return;
    elapsed_quarters_ += real_ms * speed_quarters();
    while (elapsed_quarters_ >= 4 * shown_ms(position_)) {
        if (position_ + 1 == run_.size()) {
            // The last frame also plays its full time before the end is reached. The surplus is
            // cut off, as no frame follows to take it.
            elapsed_quarters_ = 4 * shown_ms(position_);
            at_end_ = true;
            return;
        }
        elapsed_quarters_ -= 4 * shown_ms(position_);
        ++position_;
    }
}

long long Viewer::next_frame_in() const {
    if (paused_ || at_end_) return -1;
    const long long left = std::max(0LL, 4 * shown_ms(position_) - elapsed_quarters_);
    // Rounded up, so that after this wait advance does reach the next frame. With 10 quarters left
    // at normal speed it is 3 ms; 2 ms would add only 8.
    return (left + speed_quarters() - 1) / speed_quarters();
}

// The time the frame came up at: the screen changes with the frames only.
long long Viewer::run_ms() const { return at_end_ ? run_.played_ms() : run_.frame(position_).played_ms; }

// Cuts down to tenths without rounding and lets the minutes run past 59: 83456 ms is "1:23.4", an
// hour "60:00.0".
std::string run_time(long long ms) {
    const long long tenths = ms / 100;
    std::string seconds = std::to_string(tenths / 10 % 60);
    if (seconds.size() < 2) seconds.insert(0, "0");
    return std::to_string(tenths / 600) + ":" + seconds + "." + std::to_string(tenths % 10);
}

namespace {

std::string key_name(int vk) {
    switch (vk) {
        case VK_CTRL: return "Ctrl";
        case 0x0D: return "Enter";
        case 0x1B: return "Esc";
        case 0x20: return "Space";
        // The virtual-key codes of letters and digits are their ASCII characters, so 0x5A reads
        // "Z".
        default: return std::string(1, static_cast<char>(vk));
    }
}

// Whole division is exact for the speeds in SPEED_QUARTERS, where only 1 and 2 lie below 4.
std::string speed_name(int quarters) {
    if (quarters >= 4) return std::to_string(quarters / 4) + "x";
    return quarters == 2 ? "0.5x" : "0.25x";
}

}  // namespace

std::string Viewer::status_line() const {
    const RunFrame& f = run_.frame(position_);
    std::string line = f.level > 0 ? "level " + std::to_string(f.level) : "menus";
    line += "  " + run_time(run_ms()) + " / " + run_time(run_.played_ms());
    line += "  " + speed_name(speed_quarters());
    line += "  keys:";
    if (f.held.empty()) line += " -";
    for (int key : f.held) line += " " + key_name(key);
    if (at_end_)
        line += run_.stopped_because().empty() ? "  [end]"
                : run_.diverged()              ? "  [stopped: plays differently]"
                                               : "  [stopped early]";
    else if (paused_)
        line += "  [paused]";
    line += "   Space + - . , n p 0-9 q";
    return line;
}

namespace {

// The summary over the middle of the game's screen, black on grey.
void draw_summary(Grid& grid, ScreenSize area, const std::string& summary) {
    constexpr int PANEL = 0x70;
    std::vector<std::string> lines;
    std::size_t widest = 0;
    // A line counts only when a newline ends it; text after the last newline would not be drawn.
    for (std::size_t start = 0, end; (end = summary.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(summary.substr(start, end - start));
        widest = std::max(widest, lines.back().size());
    }
    // Two columns of margin on either side, and below one row above and one under the text. The
    // width counts bytes, which are columns as long as the summary is ASCII.
    const int width = static_cast<int>(widest) + 4;
    const int height = static_cast<int>(lines.size()) + 2;
    const int top = std::max(0, (area.rows - height) / 2);
    const int left = std::max(0, (area.columns - width) / 2);
    for (int r = top; r < std::min(top + height, area.rows); ++r) {
        for (int c = left; c < std::min(left + width, area.columns); ++c) grid.at(r, c) = {' ', PANEL};
        // The top margin row gives -1 and the bottom one the number of lines, so neither has text.
        const int line = r - top - 1;
        if (line >= 0 && line < static_cast<int>(lines.size()) && left + 2 < area.columns)
            put_text(grid, r, left + 2, lines[line], PANEL, double_width);
    }
}

}  // namespace

View Viewer::screen(ScreenSize window) const {
    const View frame = run_.view(position_);
    const ScreenSize game = frame.grid.size;
    View view;
    view.grid = Grid(window);
    for (int r = 0; r < std::min(window.rows, game.rows); ++r)
        for (int c = 0; c < std::min(window.columns, game.columns); ++c) view.grid.at(r, c) = frame.grid.at(r, c);
    view.cursor_row = std::min(frame.cursor_row, window.rows - 1);
    view.cursor_column = std::min(frame.cursor_column, window.columns - 1);
    view.cursor_visible = frame.cursor_visible;
    // A bottom row may be written from here on, and an empty window has none.
    if (window.rows <= 0 || window.columns <= 0) return view;
    const bool fits = window.rows >= game.rows && window.columns >= game.columns;
    const int last = window.rows - 1;
    std::string bottom;
    if (window.rows > game.rows || status_asked_ || at_end_)
        bottom = status_line();
    else if (!fits)
        bottom =
            "window too small: watching needs " + std::to_string(game.columns) + "x" + std::to_string(game.rows + 1);
    if (at_end_) {
        // The panel is centred on the part of the game's screen that the window shows, not on the
        // whole window.
        draw_summary(view.grid, {std::min(window.rows, game.rows), std::min(window.columns, game.columns)},
                     run_summary(run_));
        view.cursor_visible = false;
    }
    if (bottom.empty()) return view;
    // With a game of 32 rows, a window of 40 has the line on row 32, below the game; a window of
    // 32 has it on row 31, over the game's last row.
    const int row = std::min(last, game.rows);
    for (int c = 0; c < window.columns; ++c) view.grid.at(row, c) = {' ', 7 | REVERSE_VIDEO};
    put_text(view.grid, row, 0, bottom, 7 | REVERSE_VIDEO, double_width);
    return view;
}

// Each line ends in a newline, which draw_summary needs to find it. The times are the player's
// own, without the idle limit.
std::string run_summary(const RecordedRun& run) {
    std::string summary;
    for (const LevelSpan& level : run.levels())
        summary += "level " + std::to_string(level.level) + ": " + run_time(level.ms) + "\n";
    summary += "the whole run: " + run_time(run.played_ms()) + "\n";
    return summary;
}

}  // namespace qbx
