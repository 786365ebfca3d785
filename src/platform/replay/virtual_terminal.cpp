/*
 * Plays a game session without a real console: a script supplies the input, a counter supplies the
 * time, and the screen goes out as text. Output fills lines_ until a wait, a line read, a message
 * box or a clear dumps it. A wait dumps first, drops the timed lines left over, then takes the
 * next event or throws ScriptEnd. sleep_ms() alone moves the clock, and key_held() follows it
 * through the timed lines. Directives are taken in as soon as they reach the front, so the waits
 * never find one there.
 */
#include "platform/replay/virtual_terminal.h"

#include <algorithm>
#include <sstream>

#include "platform/file_replacement.h"
#include "platform/gbk.h"

namespace qbx::platform {

namespace {

// A control byte shows as a terminal echoes it (^[ for ESC, ^? for DEL):
// whatever a notice file or a session's typing holds, the replay never
// hands a control sequence to the terminal it is read in.
bool is_control(unsigned char b) { return b < 0x20 || b == 0x7F; }
// Adding 0x40 gives the letter: 0x1B becomes 0x5B, '['. DEL would leave ASCII that way (0xBF), so
// it has a case of its own.
std::string caret_form(unsigned char b) { return {'^', static_cast<char>(b == 0x7F ? '?' : b + 0x40)}; }

std::string visible(std::string_view gbk) {
    std::string shown;
    for (char c : gbk) {
        const auto b = static_cast<unsigned char>(c);
        if (is_control(b) && c != '\n')
            shown += caret_form(b);
        else
            shown += c;
    }
    return shown;
}

const std::string& checked(const std::string& script) {
    std::istringstream in(script);
    check_session(in);
    return script;
}

}  // namespace

VirtualTerminal::VirtualTerminal(const std::string& script, std::ostream* replay, bool colors)
    : events_(checked(script)), replay_(replay), colors_(colors) {
    take_directives();
}

VirtualTerminal::VirtualTerminal(std::istream& session, std::ostream* replay, bool colors)
    : events_(session), replay_(replay), colors_(colors) {
    take_directives();
}

// ---- screen -------------------------------------------------------------

void VirtualTerminal::write(std::string_view gbk) {
    for (char ch : gbk) {
        if (ch == '\n')
            lines_.emplace_back();
        else
            lines_.back().push_back({static_cast<unsigned char>(ch), attribute_});
    }
    if (!gbk.empty()) changed_ = true;
}

void VirtualTerminal::set_attribute(int attribute) { attribute_ = attribute & 0xFF; }

void VirtualTerminal::clear_screen() {
    // Counts a screen only when it both began and ended in real-time play; one that straddles the
    // start or the end of it is dumped.
    if (changed_ && summarise_real_time_ && real_time_ && screen_from_real_time_)
        ++unshown_screens_;
    else if (changed_)
        dump("clear");
    // One empty line always remains: write() and render() use lines_.back() unchecked.
    lines_.assign(1, {});
    changed_ = false;
    screen_from_real_time_ = real_time_;
}

std::string VirtualTerminal::render_line(const std::vector<Cell>& line, bool colors) const {
    struct Glyph {
        std::string bytes;
        int attribute;
    };
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char b = line[i].byte;
        Glyph g{is_control(b) ? caret_form(b) : std::string(1, static_cast<char>(b)), line[i].attribute};
        if (is_gbk_lead(b) && i + 1 < line.size() && is_gbk_trail(line[i + 1].byte))
            g.bytes += static_cast<char>(line[++i].byte);
        glyphs.push_back(g);
    }
    while (!glyphs.empty() && glyphs.back().bytes == " ") glyphs.pop_back();

    std::string rendered;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Each line starts from an assumed 7, so attributes 7 7 12 12 7 render as ab{12}cd{7}e,
        // and a line wholly in 12 opens with {12} whatever ended the line above.
        bool mark = i == 0 ? glyphs[i].attribute != 7 : glyphs[i].attribute != glyphs[i - 1].attribute;
        if (colors && mark) rendered += "{" + std::to_string(glyphs[i].attribute) + "}";
        rendered += glyphs[i].bytes;
    }
    return rendered;
}

std::string VirtualTerminal::render(bool colors) const {
    size_t count = lines_.size();
    if (lines_.back().empty()) --count;  // the line the cursor waits on
    std::string screen;
    for (size_t i = 0; i < count; ++i) screen += render_line(lines_[i], colors) + "\n";
    return screen;
}

// A replay's output streams out: it is not kept as well.
void VirtualTerminal::emit(const std::string& gbk) {
    if (replay_)
        *replay_ << gbk_to_utf8(gbk) << std::flush;
    else
        transcript_ += gbk;
}

void VirtualTerminal::dump(const char* reason) {
    // The count goes out ahead of the next dump, so the gap shows where it lies in the output.
    if (unshown_screens_ > 0) {
        emit("... " + std::to_string(unshown_screens_) + " real-time screens not shown\n");
        unshown_screens_ = 0;
    }
    emit("--- " + std::to_string(++dumps_) + " " + reason + " " + std::to_string(now_ms_) + "ms\n" + render(colors_));
    // A clear right after a wait then finds nothing new and does not dump the same screen twice.
    changed_ = false;
}

void VirtualTerminal::event(const std::string& gbk) { emit("! " + visible(gbk) + "\n"); }

// ---- script -------------------------------------------------------------

void VirtualTerminal::take_directives() {
    while (!events_.empty() && events_.front().is_directive()) {
        const SessionEvent& e = events_.front();
        if (e.kind == SessionEvent::download) download_text_ = e.text;
        if (e.kind == SessionEvent::clock) clock_base_ = e.seconds;
        if (e.kind == SessionEvent::wait) pending_wait_ = e;
        events_.pop_front();
    }
}

void VirtualTerminal::consume() {
    events_.pop_front();
    take_directives();
}

void VirtualTerminal::skip_timed() {
    timed_active_ = false;
    while (!events_.empty() && events_.front().is_timed()) consume();
}

// Timed lines cover (start, start + ms]; one ends where the next begins.
void VirtualTerminal::advance_timed() {
    if (!timed_active_) return;
    // With timed_start_ at 1000 and a 200 ms line, time 1200 still belongs to it; at 1201 it is
    // dropped and timed_start_ becomes 1200. One long sleep can pass several lines, hence the
    // loop.
    while (!events_.empty() && events_.front().is_timed() && now_ms_ > timed_start_ + events_.front().ms) {
        timed_start_ += events_.front().ms;
        consume();
    }
    if (events_.empty() || !events_.front().is_timed()) timed_active_ = false;
}

void VirtualTerminal::mismatch(const std::string& expected) const {
    // Indexed by kind, so the names must stand in the order of the SessionEvent kinds. The caller
    // makes sure an event is there.
    static const char* const names[] = {"key",  "tap",      "line",  "eof",  "hold",
                                        "idle", "download", "clock", "wait", "qbx-session"};
    const SessionEvent& e = events_.front();
    throw ScriptMismatch("line " + std::to_string(e.line_no) + ": expected " + expected + ", found " + names[e.kind]);
}

// ---- input --------------------------------------------------------------

bool VirtualTerminal::key_held(int virtual_key) {
    advance_timed();
    if (timed_active_) {
        const SessionEvent& e = events_.front();
        return e.kind == SessionEvent::hold && std::find(e.keys.begin(), e.keys.end(), virtual_key) != e.keys.end();
    }
    // The limit itself is already released: a key taken at 500 with 100 ms is down at 599 and up
    // at 600.
    if (held_until_ >= 0 && now_ms_ >= held_until_) return false;
    return std::find(held_.begin(), held_.end(), virtual_key) != held_.end();
}

void VirtualTerminal::wait_key() {
    dump("pause");
    skip_timed();
    if (events_.empty()) throw ScriptEnd{};
    const SessionEvent& e = events_.front();
    if (e.kind != SessionEvent::key && e.kind != SessionEvent::tap) mismatch("key or tap");
    held_ = e.kind == SessionEvent::key ? e.keys : std::vector<int>{};
    held_until_ = e.ms >= 0 ? now_ms_ + e.ms : -1;
    // Must come before consume(), which may take in the wait directive of the following input and
    // would overwrite pending_wait_.
    answer_wait();
    consume();
}

void VirtualTerminal::sleep_ms(int ms) {
    // Timed lines start with the first sleep that finds them in front, not at the wait before it,
    // and from the time before this sleep, so the sleep counts towards them. Until then the keys
    // of the last key line can stay held.
    if (!timed_active_ && !events_.empty() && events_.front().is_timed()) {
        timed_active_ = true;
        timed_start_ = now_ms_;
        held_.clear();
    }
    if (ms > 0) now_ms_ += ms;
}

void VirtualTerminal::message_box(std::string_view caption, std::string_view text) {
    event("box " + std::string(caption) + " | " + std::string(text));
    dump("box");
    skip_timed();
    if (events_.empty()) throw ScriptEnd{};
    const SessionEvent& e = events_.front();
    // Only Enter (0x0D) closes the box, alone or among other keys; other input throws a mismatch.
    bool closes = (e.kind == SessionEvent::key || e.kind == SessionEvent::tap) &&
                  std::find(e.keys.begin(), e.keys.end(), 0x0D) != e.keys.end();
    if (!closes) mismatch("key enter");
    held_ = e.kind == SessionEvent::key ? e.keys : std::vector<int>{};
    held_until_ = -1;
    answer_wait();
    consume();
}

bool VirtualTerminal::read_line(std::string& line) {
    // After end of input every read meets it at once (no wait, no dump),
    // unless the session types again: a terminal reads on after Ctrl+D, so a
    // recording may hold a line or another end of input later.
    if (eof_) {
        if (timed_active_) skip_timed();  // as any read ends the timed lines under way
        const bool typed_again = !events_.empty() && (events_.front().kind == SessionEvent::line ||
                                                      events_.front().kind == SessionEvent::eof);
        if (!typed_again) {
            // This read waited for nothing, so the wait line of an earlier answer must not seem to
            // be its own.
            answered_wait_.reset();
            return false;
        }
    }
    dump("line");
    skip_timed();
    if (events_.empty()) throw ScriptEnd{};
    const SessionEvent& e = events_.front();
    held_.clear();
    answer_wait();
    if (e.kind == SessionEvent::eof) {
        eof_ = true;
        consume();
        return false;
    }
    if (e.kind != SessionEvent::line) mismatch("line or eof");
    line = e.text;
    write(line + "\n");  // the console echoes what is typed
    consume();
    return true;
}

// ---- outside programs ---------------------------------------------------

void VirtualTerminal::open_url(const std::string& url) { event("open " + url); }

void VirtualTerminal::download(const std::string& url, const std::string& path) {
    event("download " + url);
    // Nothing is fetched: the file gets the text of the latest download directive and a line feed,
    // or is empty when there is no text.
    replace_file(path, download_text_.empty() ? "" : download_text_ + "\n");
}

}  // namespace qbx::platform
