/*
 * Turns typed lines into words and numbers through one buffer: a line is fetched only when the
 * buffer is empty, and each read takes its part from the front, so "3 4" on one line answers two
 * reads. A failed read makes later ones fail at once, without asking the terminal, until drop_line
 * clears the state.
 */
#include "console/input.h"

#include <cctype>
#include <climits>

namespace qbx {
namespace {

// The cast matters for GBK text, whose bytes above 0x7F can be negative as char, which isspace
// does not accept.
bool is_space(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

// Makes sure a byte is buffered, reading a new line when needed. End of
// input fails this read only: on a terminal the next prompt reads again
// (a session's `eof` stays in force by itself).
bool TypedInput::fill() {
    if (!pending_.empty()) return true;
    std::string line;
    if (!terminal_.read_line(line)) return false;
    // The line end put back here ends the last word and gives drop_line its stopping point.
    pending_ = line + "\n";
    return true;
}

// On success pending_ starts with a non-space byte, so callers may index it unchecked; blank lines
// are used up and another is read.
bool TypedInput::skip_space() {
    for (;;) {
        if (!fill()) return false;
        size_t start = 0;
        while (start < pending_.size() && is_space(pending_[start])) ++start;
        pending_.erase(0, start);
        if (!pending_.empty()) return true;
    }
}

bool TypedInput::read_word(std::string& word) {
    word.clear();
    if (failed_ || !skip_space()) {
        failed_ = true;
        return false;
    }
    size_t end = 0;
    while (end < pending_.size() && !is_space(pending_[end])) ++end;
    word = pending_.substr(0, end);
    pending_.erase(0, end);
    return true;
}

bool TypedInput::read_int(int& value) {
    value = 0;
    if (failed_ || !skip_space()) {
        failed_ = true;
        return false;
    }
    size_t i = 0;
    bool negative = false;
    if (pending_[i] == '+' || pending_[i] == '-') negative = pending_[i++] == '-';
    size_t digits_start = i;
    long long magnitude = 0;
    bool overflow = false;
    while (i < pending_.size() && std::isdigit(static_cast<unsigned char>(pending_[i]))) {
        magnitude = magnitude * 10 + (pending_[i++] - '0');
        // Clamping at 2147483648 keeps long digit runs from overflowing, yet still lets
        // -2147483648 through as INT_MIN.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            magnitude = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (i == digits_start) {  // nothing numeric: nothing is taken
        failed_ = true;
        return false;
    }
    // Only the sign and digits go: "12ab" gives 12 and leaves "ab" for the next read.
    pending_.erase(0, i);
    long long signed_value = negative ? -magnitude : magnitude;
    if (overflow || signed_value > INT_MAX || signed_value < INT_MIN) {
        value = negative ? INT_MIN : INT_MAX;
        failed_ = true;
        return false;
    }
    value = static_cast<int>(signed_value);
    return true;
}

void TypedInput::drop_line() {
    failed_ = false;
    size_t newline = pending_.find('\n');
    pending_.erase(0, newline == std::string::npos ? pending_.size() : newline + 1);
}

}  // namespace qbx
