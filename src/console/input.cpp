#include "console/input.h"

#include <cctype>
#include <climits>

#include "console/console.h"

namespace qbx {
namespace {

std::string pending;  // the rest of the last typed line, line end included
bool failed = false;

// Makes sure a byte is buffered, reading a new line when needed. End of
// input fails this read only: on a terminal the next prompt reads again
// (a session's `eof` stays in force by itself).
bool fill() {
    if (!pending.empty()) return true;
    std::string line;
    if (!terminal().read_line(line)) return false;
    pending = line + "\n";
    return true;
}

bool is_space(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

bool skip_space() {
    for (;;) {
        if (!fill()) return false;
        size_t start = 0;
        while (start < pending.size() && is_space(pending[start])) ++start;
        pending.erase(0, start);
        if (!pending.empty()) return true;
    }
}

}  // namespace

bool read_word(std::string& word) {
    word.clear();
    if (failed || !skip_space()) {
        failed = true;
        return false;
    }
    size_t end = 0;
    while (end < pending.size() && !is_space(pending[end])) ++end;
    word = pending.substr(0, end);
    pending.erase(0, end);
    return true;
}

bool read_int(int& value) {
    value = 0;
    if (failed || !skip_space()) {
        failed = true;
        return false;
    }
    size_t i = 0;
    bool negative = false;
    if (pending[i] == '+' || pending[i] == '-') negative = pending[i++] == '-';
    size_t digits_start = i;
    long long magnitude = 0;
    bool overflow = false;
    while (i < pending.size() && std::isdigit(static_cast<unsigned char>(pending[i]))) {
        magnitude = magnitude * 10 + (pending[i++] - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            magnitude = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (i == digits_start) {  // nothing numeric: nothing is taken
        failed = true;
        return false;
    }
    pending.erase(0, i);
    long long signed_value = negative ? -magnitude : magnitude;
    if (overflow || signed_value > INT_MAX || signed_value < INT_MIN) {
        value = negative ? INT_MIN : INT_MAX;
        failed = true;
        return false;
    }
    value = static_cast<int>(signed_value);
    return true;
}

bool input_failed() { return failed; }

void cinclear() {
    failed = false;
    size_t newline = pending.find('\n');
    pending.erase(0, newline == std::string::npos ? pending.size() : newline + 1);
}

void reset_input() {
    pending.clear();
    failed = false;
}

}  // namespace qbx
