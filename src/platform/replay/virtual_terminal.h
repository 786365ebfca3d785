// The terminal of tests and replays: a virtual clock, the keys and lines of
// a session script, and an in-memory screen that is dumped as text whenever
// the game blocks. Nothing here sleeps for real.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/replay/session_script.h"
#include "platform/terminal.h"

namespace qbx::platform {

// The script ran out where the game waits for the player: the replay is over.
struct ScriptEnd {};

// The game waited for one kind of input and the script gave another.
struct ScriptMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class VirtualTerminal : public Terminal {
public:
    // `script` is a session (UTF-8), read whole first: a syntax error
    // throws here. Dumps and events go to `replay` (as UTF-8) when given,
    // else into the transcript; `colors` adds the attribute marks.
    explicit VirtualTerminal(const std::string& script, std::ostream* replay = nullptr, bool colors = false);
    // The same with a session read as it is played (check_session first,
    // for its syntax errors before any screen).
    VirtualTerminal(std::istream& session, std::ostream* replay, bool colors);

    void write(std::string_view gbk) override;
    void set_attribute(int attribute) override;
    void clear_screen() override;
    void set_cursor_visible(bool visible) override { cursor_visible_ = visible; }
    bool key_held(int virtual_key) override;
    bool exact_keys() const override { return exact_keys_; }
    bool ctrl_chord_reaches_game(int letter) const override { return letter != kept_chord_; }
    void set_real_time(bool on) override { real_time_ = on; }
    void wait_key() override;
    void sleep_ms(int ms) override;
    void message_box(std::string_view caption, std::string_view text) override;
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override;
    void download(const std::string& url, const std::string& path) override;
    long long clock_seconds() override { return clock_base_ + now_ms_ / 1000; }

    // A platform event line ("! exit 1"), GBK.
    void event(const std::string& gbk);
    // The final dump.
    void finish() { dump("end"); }

    // What tests look at (GBK): the screen since the last clear, the same
    // with attribute marks, everything dumped so far (without a replay
    // stream), the game time.
    std::string screen() const { return render(false); }
    std::string screen_colors() const { return render(true); }
    const std::string& transcript() const { return transcript_; }
    long long now_ms() const { return now_ms_; }
    bool cursor_visible() const { return cursor_visible_; }
    int attribute() const { return attribute_; }
    bool real_time() const { return real_time_; }
    // Plays a terminal that only sends key bytes, as far as the game can tell.
    void set_exact_keys(bool exact) { exact_keys_ = exact; }
    // Plays a browser tab that keeps Ctrl with this letter for itself.
    void keep_ctrl_chord(int letter) { kept_chord_ = letter; }
    // Screens drawn and cleared during real-time play are counted instead
    // of dumped: what stays is every wait, line read and ending (and the
    // screens before and after), so a transcript of a long run can be read.
    void summarise_real_time() { summarise_real_time_ = true; }
    bool script_done() const { return events_.empty(); }
    // The `wait` line a recording wrote for the wait the script answered
    // last (key, line or box), when it wrote one.
    const std::optional<SessionEvent>& answered_wait() const { return answered_wait_; }

private:
    struct Cell {
        unsigned char byte;
        int attribute;
    };

    void dump(const char* reason);
    void emit(const std::string& gbk);
    std::string render(bool colors) const;
    std::string render_line(const std::vector<Cell>& line, bool colors) const;

    void take_directives();
    // The script answers a wait with its next line.
    void answer_wait() { answered_wait_ = std::exchange(pending_wait_, std::nullopt); }
    void consume();
    void skip_timed();
    void advance_timed();
    [[noreturn]] void mismatch(const std::string& expected) const;

    mutable SessionReader events_;
    std::ostream* replay_;
    bool colors_;

    std::vector<std::vector<Cell>> lines_{1};
    int attribute_ = 7;
    bool changed_ = false;
    bool cursor_visible_ = true;
    bool exact_keys_ = true;
    int kept_chord_ = 0;
    bool real_time_ = false;
    bool summarise_real_time_ = false;
    bool screen_from_real_time_ = false;  // the screen began in real-time play
    int unshown_screens_ = 0;
    int dumps_ = 0;
    std::string transcript_;

    long long now_ms_ = 0;
    long long clock_base_ = 0;
    std::vector<int> held_;
    long long held_until_ = -1;  // -1: until the next event takes effect
    bool timed_active_ = false;
    long long timed_start_ = 0;
    bool eof_ = false;
    std::string download_text_;
    std::optional<SessionEvent> pending_wait_;  // taken in, for the next wait
    std::optional<SessionEvent> answered_wait_;
};

}  // namespace qbx::platform
