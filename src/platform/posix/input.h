// Reads the terminal's input as it arrives, decodes it into key events and
// keeps the held keys current.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/posix/key_state.h"

namespace qbx::platform {

// CLOCK_MONOTONIC in nanoseconds.
std::int64_t monotonic_ns();

class InputReader {
public:
    InputReader(int fd, KeyMode mode) : fd_(fd), mode_(mode) {}

    void set_mode(KeyMode mode) { mode_ = mode; }

    // Waits until input arrives, a signal interrupts, or the deadline
    // (monotonic_ns) passes, and takes in what has arrived. Returns the
    // events taken in. Throws GameExit when the terminal has gone.
    std::vector<KeyEvent> wait(std::int64_t deadline_ns);
    // Takes in what has already arrived, without waiting.
    std::vector<KeyEvent> poll() { return wait(0); }
    // Waits as wait() does, but takes in only the terminal's answers to
    // its questions: the other bytes stay unread, for the keys or the
    // typed line that reads them next.
    std::vector<KeyEvent> wait_for_answers(std::int64_t deadline_ns);

    // For a typed line: the bytes that have arrived, not decoded. Returns at
    // once when some wait already; otherwise waits as wait() does.
    std::string take_bytes(std::int64_t deadline_ns);
    // What was being dropped when the bytes were taken: the line goes on
    // dropping it.
    Dropping take_dropping() { return std::exchange(dropping_, Dropping::nothing); }
    // Bytes that came after a typed line: keys again.
    void give_back(std::string_view bytes, Dropping dropping) {
        unread_.insert(0, bytes);
        dropping_ = dropping;
    }
    std::int64_t last_byte_ns() const { return last_byte_ns_; }

    const KeyState& keys() const { return keys_; }
    void release_all_keys() { keys_.release_all(); }
    void set_real_time(bool on) { keys_.set_real_time(on); }

private:
    // False when a signal cut the wait short.
    bool wait_for_input(std::int64_t deadline_ns);
    // Decodes as it reads when given events to fill.
    void read_available(std::vector<KeyEvent>* events);
    void decode(std::vector<KeyEvent>& events);

    int fd_;
    KeyMode mode_;
    KeyState keys_;
    std::string unread_;  // the start of an escape sequence
    Dropping dropping_ = Dropping::nothing;
    std::int64_t last_byte_ns_ = 0;
};

}  // namespace qbx::platform
