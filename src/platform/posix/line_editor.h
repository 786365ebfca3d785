// A typed line, edited as a console's line input is, made from the raw bytes
// the terminal sends. Escape sequences (answers the terminal sends late,
// focus reports, arrow keys) and control bytes never become part of the
// line. Pure: the caller reads the bytes, writes the echo and keeps time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::platform {

class LineEditor {
public:
    enum class Status { typing, done, end_of_input, interrupted };
    // Screen columns one typed character takes.
    using Columns = std::function<int(std::string_view character)>;

    // A console's line holds at most this many bytes; more typing is ignored.
    static constexpr std::size_t MAX_LINE = 4095;

    // utf8: the terminal types UTF-8; otherwise a byte from 0x81 up starts a
    // two-byte character (GBK).
    LineEditor(bool utf8, Columns columns) : utf8_(utf8), columns_(std::move(columns)) {}

    // Takes in bytes as they arrived; quiet_ms is how long ago the last of
    // them came. Returns what the terminal has to show for them. Stops
    // taking at the end of the line.
    std::string take(std::string_view bytes, int quiet_ms);

    Status status() const { return status_; }
    // The typed text without its line end, in the terminal's encoding.
    const std::string& line() const { return line_; }
    // A cut-off escape sequence or character waits for its rest.
    bool waiting() const { return status_ == Status::typing && !pending_.empty(); }
    // The bytes after the end of the line: key presses, not part of it.
    const std::string& rest() const { return pending_; }

private:
    // Bytes the character starting with `lead` takes; 0 for a byte no
    // character starts with.
    std::size_t character_length(unsigned char lead) const;
    void add(std::string_view character, std::string& echo);
    void erase_last(std::string& echo);
    void erase_word(std::string& echo);

    bool utf8_;
    Columns columns_;
    Status status_ = Status::typing;
    std::string pending_;
    std::string line_;
    std::vector<std::size_t> starts_;  // where each character of line_ begins
};

}  // namespace qbx::platform
