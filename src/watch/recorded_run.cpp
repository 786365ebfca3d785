/*
 * Plays a recorded session through the game and keeps what it showed as a list of frames that can
 * be looked up by index. RunCapture is the terminal the game talks to: input comes from the
 * script, and output goes to two screen models, one for the pictures and one for the check values.
 * Sleeps and waits hand their frames to RecordedRun::add, which stores a full picture at regular
 * intervals and changed cells in between; view puts a picture together again. The playing stops by
 * exception, after which play works out start times and the stretches spent in levels.
 */
#include "watch/recorded_run.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string_view>

#include "platform/message_box.h"
#include "platform/replay/screen_check.h"
#include "platform/replay/virtual_terminal.h"

namespace qbx {

using namespace platform;

namespace {

// The launch screen of every level says this under the level's name, and
// a level ends when the game is back at one of its menus.
constexpr std::string_view LAUNCH_NOTE = "游戏将在3秒后开始";
constexpr std::string_view MENU_TITLES[] = {"请选择想要游玩的章节", "开始冒险吧!"};
constexpr std::string_view LEVEL_NUMERALS[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// The game drew a screen the recording did not see: it is played no further.
struct RunDiverged {};
// The frames hold all the memory they may.
struct RunTooLong {};

// The keys a session can hold, in its order.
std::vector<int> session_keys() {
    std::vector<int> keys{VK_CTRL};
    for (int key = '0'; key <= '9'; ++key) keys.push_back(key);
    for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(key);
    for (int key : {0x0D, 0x1B, 0x20}) keys.push_back(key);
    return keys;
}

}  // namespace

// Takes the first 第 that is directly followed by a numeral and 关, so "第三关" gives 3; a 第 in other
// text is passed over. Without a match the result is 0.
int level_named_in(const std::string& gbk) {
    for (std::size_t at = gbk.find("第"); at != std::string::npos; at = gbk.find("第", at + 1)) {
        const std::string_view rest = std::string_view(gbk).substr(at + std::string_view("第").size());
        for (std::size_t n = 0; n < std::size(LEVEL_NUMERALS); ++n)
            if (rest.starts_with(LEVEL_NUMERALS[n]) && rest.substr(LEVEL_NUMERALS[n].size()).starts_with("关"))
                return static_cast<int>(n) + 1;
    }
    return 0;
}

// The game's terminal while a recording plays: the session's keys and lines
// come from a virtual terminal, and each screen the game shows becomes a
// frame of the run.
class RunCapture : public Terminal {
public:
    RunCapture(const std::string& session, RecordedRun& run, GlyphColumns columns)
        : script_(session, &discarded_, false),
          run_(run),
          shown_(CHECKED_WINDOW, std::move(columns)),
          checked_(CHECKED_WINDOW) {
        SessionReader first(session);  // syntax errors are the script's to report
        if (!first.empty() && first.front().kind == SessionEvent::format) writer_ = first.front().text;
    }

    void write(std::string_view gbk) override {
        shown_.write(gbk);
        checked_.write(gbk);
        since_clear_ += gbk;
        changed_ = true;
    }
    // Leaves changed_ alone, so a new attribute by itself does not stop the next sleep from being
    // merged.
    void set_attribute(int attribute) override {
        shown_.set_attribute(attribute);
        checked_.set_attribute(attribute);
    }
    void clear_screen() override {
        shown_.clear();
        checked_.clear();
        since_clear_.clear();
        changed_ = true;
    }
    void set_cursor_visible(bool visible) override {
        shown_.set_cursor_visible(visible);
        checked_.set_cursor_visible(visible);
        changed_ = true;
    }
    bool key_held(int virtual_key) override {
        const bool held = script_.key_held(virtual_key);
        // Remembers held keys the game asked about since the last frame; the next sleep frame
        // shows them.
        if (held) polled_held_.insert(virtual_key);
        return held;
    }
    bool exact_keys() const override { return script_.exact_keys(); }
    bool ctrl_chord_reaches_game(int letter) const override { return script_.ctrl_chord_reaches_game(letter); }
    void set_real_time(bool on) override {
        real_time_ = on;
        script_.set_real_time(on);
    }

    void sleep_ms(int ms) override {
        script_.sleep_ms(ms);
        if (ms <= 0) return;
        RunFrame frame;
        frame.duration_ms = ms;
        frame.step = real_time_;
        frame.held.assign(polled_held_.begin(), polled_held_.end());
        polled_held_.clear();
        // A sleep that shows nothing new makes the frame before last longer.
        std::vector<RunFrame>& frames = run_.frames_;
        // Two sleeps of 50 ms with the same screen and the same held keys become one frame of 100
        // ms. Wait frames and real-time frames have step set and are never lengthened, so a sleep
        // after a wait starts its own frame.
        if (!changed_ && !real_time_ && !frames.empty() && !frames.back().step && frame.held == frames.back().held) {
            frames.back().duration_ms += ms;
            return;
        }
        add(std::move(frame), shown_.view());
    }

    void wait_key() override {
        // The frame and its check value are taken before the script answers, while the screen is
        // still the one the player reacted to.
        const std::string check = begin_wait(shown_.view());
        script_.wait_key();
        answered(check);
    }

    void message_box(std::string_view caption, std::string_view text) override {
        // The box is drawn on a copy, so later frames show the screen without it. checked_ is not
        // told of the box either: the check value covers the screen beneath.
        View view = shown_.view();
        draw_message_box(view.grid, caption, layout_message_box(caption, text, view.grid.size), shown_.glyph_columns());
        view.cursor_visible = false;
        const std::string check = begin_wait(view);
        script_.message_box(caption, text);
        answered(check);
    }

    bool read_line(std::string& line) override {
        // Once a read has failed, further reads go straight to the script and add no more wait
        // frames.
        if (end_of_input_) return script_.read_line(line);
        const std::string check = begin_wait(shown_.view());
        const bool typed = script_.read_line(line);
        answered(check);
        end_of_input_ = !typed;
        if (typed) write(line + "\n");  // the console's echo
        return typed;
    }

    void open_url(const std::string& url) override { script_.open_url(url); }
    void download(const std::string& url, const std::string& path) override { script_.download(url, path); }
    long long clock_seconds() override { return script_.clock_seconds(); }

private:
    // The frame of a wait; the check value of its screen.
    std::string begin_wait(const View& view) {
        RunFrame frame;
        frame.wait = frame.step = true;
        // Keys polled before the wait must not show up in the sleep after it; the wait's own keys
        // are filled in by answered.
        polled_held_.clear();
        add(std::move(frame), view);
        return check_value(checked_);
    }

    // The session answered the wait: how long the player took, the keys
    // they pressed, and whether the screen was the one they saw.
    void answered(const std::string& check) {
        // Relies on begin_wait having just added this wait's frame as the last one.
        RunFrame& frame = run_.frames_.back();
        for (int key : session_keys())
            if (script_.key_held(key)) frame.held.push_back(key);
        const std::optional<SessionEvent>& recorded = script_.answered_wait();
        if (!recorded) return;
        frame.duration_ms = recorded->ms;
        frame.timed_wait = true;
        // The duration is already stored here, so a diverged run still ends with the complete
        // frame of the wait that differed.
        if (recorded->check == check) return;
        run_.diverged_ = true;
        run_.stopped_because_ = "the run no longer plays the same from wait " + std::to_string(waits_) + " on (line " +
                                std::to_string(recorded->line_no) + "): the recording" +
                                (writer_.empty() ? "" : " (by " + writer_ + ")") + " saw screen " + recorded->check +
                                ", this qbx (" + QBX_VERSION + ") shows " + check;
        throw RunDiverged{};
    }

    void add(RunFrame frame, const View& view) {
        // The level can change only when the screen did, so the text search is skipped for
        // unchanged screens.
        if (changed_) level_ = level_shown();
        changed_ = false;
        // Counted before the frame is stored, so the first wait is number 1 in the divergence
        // message.
        if (frame.wait) ++waits_;
        frame.level = level_;
        run_.add(std::move(frame), view);
    }

    // Looks through all text since the last clear, so a title written in several pieces is still
    // found. A launch screen starts the level it names, a menu title gives 0, and other screens
    // stay in the current level.
    int level_shown() const {
        if (since_clear_.find(LAUNCH_NOTE) != std::string::npos) return level_named_in(since_clear_);
        for (std::string_view title : MENU_TITLES)
            if (since_clear_.find(title) != std::string::npos) return 0;
        return level_;
    }

    // Declared before script_, which is constructed with its address.
    std::ostream discarded_{nullptr};  // the replay's dumps: no one reads them
    VirtualTerminal script_;
    RecordedRun& run_;
    ScreenModel shown_;        // laid out as the console shows it
    ScreenModel checked_;      // laid out as the recorder measures it
    std::string since_clear_;  // GBK
    std::string writer_;       // the program that wrote the recording, as its format line says
    bool changed_ = true;
    bool real_time_ = false;
    bool end_of_input_ = false;
    std::set<int> polled_held_;
    int level_ = 0;
    int waits_ = 0;
};

RecordedRun RecordedRun::play(const std::string& session, const Game& game, GlyphColumns columns,
                              std::size_t memory_cells) {
    RecordedRun run;
    // The budget is counted in stored cells, not bytes; add draws it down and throws RunTooLong
    // when a frame does not fit.
    run.cells_left_ = memory_cells;
    {
        RunCapture capture(session, run, std::move(columns));
        try {
            game(capture);
        } catch (const ScriptEnd&) {
        } catch (const GameExit&) {  // the game ended itself
        } catch (const RunDiverged&) {
        } catch (const RunTooLong&) {
            run.stopped_because_ = "the recording is too long to be watched whole: it stops after " +
                                   std::to_string(run.frames_.size()) + " frames";
        } catch (const ScriptMismatch& mismatch) {
            run.stopped_because_ = mismatch.what();
        }
        // A run always has at least one frame, because played_ms reads the last one. The budget is
        // reset to the cost of one full picture, so this blank frame fits even when memory_cells
        // was too small for any.
        if (run.frames_.empty()) {
            run.cells_left_ = CHECKED_WINDOW.rows * CHECKED_WINDOW.columns + 1;
            run.add(RunFrame{}, ScreenModel(CHECKED_WINDOW).view());
        }
    }
    long long played = 0;
    // Start times are running sums: frames of 100 and 50 ms start at 0 and 100, and the total is
    // 150.
    for (RunFrame& frame : run.frames_) {
        frame.played_ms = played;
        played += frame.duration_ms;
    }
    for (std::size_t i = 0; i < run.frames_.size(); ++i) {
        const int level = run.frames_[i].level;
        // Starts an entry only at the first frame of a stretch in the same level. A level begun
        // again with no menu frame or other level between counts as one stretch.
        if (level == 0 || (i > 0 && run.frames_[i - 1].level == level)) continue;
        std::size_t end = i;
        while (end < run.frames_.size() && run.frames_[end].level == level) ++end;
        // end is one past the last frame. With levels 0, 3, 3, 0 starting at 0, 100, 150 and 400
        // ms, the entry is level 3, frames 1 up to 3, 300 ms long. A level still running at the
        // end lasts until the total.
        const long long end_ms = end < run.frames_.size() ? run.frames_[end].played_ms : played;
        run.levels_.push_back({level, i, end, end_ms - run.frames_[i].played_ms});
    }
    return run;
}

long long RecordedRun::played_ms() const { return frames_.back().played_ms + frames_.back().duration_ms; }

void RecordedRun::add(RunFrame frame, const View& view) {
    Picture picture{{}, {}, view.cursor_row, view.cursor_column, view.cursor_visible};
    // The count before the push is the new frame's index, so frame 0 is always stored in full and
    // view has a picture to start from.
    if (frames_.size() % KEYFRAME_EVERY == 0) {
        picture.cells = view.grid.cells;
    } else {
        for (std::size_t i = 0; i < view.grid.cells.size(); ++i)
            if (!(view.grid.cells[i] == last_.grid.cells[i]))
                picture.changes.push_back({static_cast<std::uint32_t>(i), view.grid.cells[i]});
    }
    // The extra 1 charges for the frame itself, so unchanged screens use up the budget too; three
    // changed cells cost 4. The check comes before anything is stored, which leaves the run intact
    // when it throws.
    const std::size_t cells = 1 + picture.cells.size() + picture.changes.size();
    if (cells > cells_left_) throw RunTooLong{};
    cells_left_ -= cells;
    frames_.push_back(std::move(frame));
    pictures_.push_back(std::move(picture));
    // The next frame's changes are measured against this view, so it must be updated for full
    // pictures as well.
    last_ = view;
}

// Starts at the full picture at or before index and applies the changes up to it in order. If
// KEYFRAME_EVERY were 10, index 23 would start from 20 and apply 21 to 23. The index must be below
// the number of frames.
View RecordedRun::view(std::size_t index) const {
    const std::size_t keyframe = index - index % KEYFRAME_EVERY;
    View view;
    view.grid.size = CHECKED_WINDOW;
    view.grid.cells = pictures_[keyframe].cells;
    for (std::size_t i = keyframe + 1; i <= index; ++i)
        for (const CellChange& change : pictures_[i].changes) view.grid.cells[change.index] = change.cell;
    // The cursor is stored whole with every picture, so it needs no replaying.
    view.cursor_row = pictures_[index].cursor_row;
    view.cursor_column = pictures_[index].cursor_column;
    view.cursor_visible = pictures_[index].cursor_visible;
    return view;
}

}  // namespace qbx
