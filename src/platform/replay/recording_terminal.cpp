/*
 * Passes the game's calls on to a real terminal, draws them on a model of the screen as well, and
 * writes down what the player did. A wait is recorded in a fixed order: the timed lines gathered
 * since the last wait, the wait line, then the answer (keys, a typed line or eof). The check value
 * is taken before the inner call, so it belongs to the screen the player answered, and the time is
 * measured around that call.
 */
#include "platform/replay/recording_terminal.h"

#include <algorithm>

#include "platform/file_start.h"
#include "platform/gbk.h"
#include "platform/replay/screen_check.h"
#include "platform/replay/session_script.h"

namespace qbx::platform {
namespace {

// The version file's first line as far as the game reads it.
constexpr std::size_t RECORDED_LINE_LIMIT = 4096;
// The longest wait a session line can say (11 days).
constexpr long long LONGEST_WAIT_MS = 999'999'999;

}  // namespace

RecordingTerminal::RecordingTerminal(Terminal& inner, std::ostream& session, WaitClock clock)
    : ForwardingTerminal(inner), session_(session), clock_(std::move(clock)), screen_(CHECKED_WINDOW) {
    // The format line goes first because parse_line refuses it after any other event.
    put(std::string(SESSION_FORMAT_WORD) + " " + std::to_string(SESSION_FORMAT) + " qbx " + QBX_VERSION + "\nclock " +
        std::to_string(inner_.clock_seconds()) + "\n");
}

void RecordingTerminal::write(std::string_view gbk) {
    screen_.write(gbk);
    inner_.write(gbk);
}

void RecordingTerminal::set_attribute(int attribute) {
    screen_.set_attribute(attribute);
    inner_.set_attribute(attribute);
}

void RecordingTerminal::clear_screen() {
    screen_.clear();
    inner_.clear_screen();
}

void RecordingTerminal::set_cursor_visible(bool visible) {
    screen_.set_cursor_visible(visible);
    inner_.set_cursor_visible(visible);
}

RecordingTerminal::Wait RecordingTerminal::begin_wait() {
    // Runs before the clock is read, so that hold and idle lines precede the wait line and writing
    // them is not counted as the player's time.
    write_intervals();
    return {clock_(), check_value(screen_)};
}

void RecordingTerminal::end_wait(const Wait& wait) {
    // Nine digits at most, as parse_ms takes no more: a longer wait is written as 999999999.
    const long long took = std::clamp(clock_() - wait.start_ms, 0LL, LONGEST_WAIT_MS);
    put("wait " + std::to_string(took) + " " + wait.check + "\n");
}

// A session that cannot be written (a full disk) stops the game: playing
// on would only lose what is played.
void RecordingTerminal::put(const std::string& lines) {
    // Flushing each time makes a failed write show at this call, not at some later one.
    session_ << lines << std::flush;
    if (!session_) throw SessionNotWritten("the session could not be written");
}

namespace {

// The keys the game polls, in the order a session names them.
std::vector<int> polled_keys() {
    std::vector<int> keys{VK_CTRL};
    for (int key = '0'; key <= '9'; ++key) keys.push_back(key);
    for (int key = 'A'; key <= 'Z'; ++key) keys.push_back(key);
    return keys;
}

// Undoes key_code for the polled keys: 65 ('A') gives "a", and a digit stands for itself.
std::string key_name(int vk) {
    if (vk == VK_CTRL) return "ctrl";
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 'a'));
    return std::string(1, static_cast<char>(vk));
}

}  // namespace

void RecordingTerminal::record_keys() {
    // Asks inner_ directly, so that these polls stay out of polled_held_. With ctrl and C down the
    // line is "key ctrl c".
    std::string keys;
    for (int key : polled_keys())
        if (inner_.key_held(key)) keys += " " + key_name(key);
    // A key already let go counts as pressed and released before the poll.
    put((keys.empty() ? "tap space" : "key" + keys) + "\n");
}

bool RecordingTerminal::key_held(int virtual_key) {
    bool held = inner_.key_held(virtual_key);
    if (held) polled_held_.insert(virtual_key);
    return held;
}

// Polls before the first sleep after a wait are the wait's line's.
void RecordingTerminal::end_interval() {
    // Sleeps of 50, 50 and 30 ms with A seen held after the first two become "hold a 100" and
    // "idle 30".
    if (interval_ms_ >= 0) {
        if (!intervals_.empty() && intervals_.back().keys == polled_held_)
            intervals_.back().ms += interval_ms_;
        else
            intervals_.push_back({polled_held_, interval_ms_});
    }
    polled_held_.clear();
}

void RecordingTerminal::sleep_ms(int ms) {
    // The polls seen so far followed the previous sleep, so that interval is closed before this
    // one's length replaces it.
    end_interval();
    interval_ms_ = ms > 0 ? ms : 0;
    inner_.sleep_ms(ms);
}

void RecordingTerminal::write_intervals() {
    end_interval();
    std::string lines;
    for (const Interval& interval : intervals_) {
        std::string keys;
        for (int key : interval.keys) keys += key_name(key) + " ";
        lines += (keys.empty() ? "idle " : "hold " + keys) + std::to_string(interval.ms) + "\n";
    }
    if (!lines.empty()) put(lines);
    intervals_.clear();
    interval_ms_ = -1;
}

void RecordingTerminal::wait_key() {
    const Wait wait = begin_wait();
    inner_.wait_key();
    end_wait(wait);
    record_keys();
}

void RecordingTerminal::message_box(std::string_view caption, std::string_view text) {
    const Wait wait = begin_wait();
    inner_.message_box(caption, text);
    end_wait(wait);
    put("key enter\n");
}

bool RecordingTerminal::read_line(std::string& line) {
    const Wait wait = begin_wait();
    bool typed = inner_.read_line(line);
    end_wait(wait);
    put((typed ? "line " + gbk_to_utf8(line) : std::string("eof")) + "\n");
    if (typed) screen_.write(line + "\n");  // the console's echo
    return typed;
}

void RecordingTerminal::download(const std::string& url, const std::string& path) {
    inner_.download(url, path);
    std::string start = read_file_start(path, RECORDED_LINE_LIMIT);
    // Without a newline the whole start counts as the first line; an empty one leaves no download
    // line.
    std::string first = start.substr(0, start.find('\n'));
    if (!first.empty()) put("download " + first + "\n");
}

}  // namespace qbx::platform
