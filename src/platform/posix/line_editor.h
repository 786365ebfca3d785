// A typed line, edited as a console's line input is, made from the raw bytes
// the terminal sends. Escape sequences and terminal strings (answers the
// terminal sends late, focus reports, arrow keys) and control characters
// never become part of the line or its echo. Pure: the caller reads the
// bytes, writes the echo and keeps time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/screen_model.h"

namespace qbx::platform {

class LineEditor {
public:
    enum class Status { typing, done, end_of_input, interrupted };
    // Screen columns one typed character takes.
    using Columns = std::function<int(std::string_view character)>;

    // A console's line holds at most this many bytes; more typing is ignored.
    static constexpr std::size_t MAX_LINE = 4095;

    // Where the echo starts: the window and the cursor's place in it.
    struct Start {
        ScreenSize window;
        int row = 0;
        int column = 0;
    };

    // utf8: the terminal types UTF-8; otherwise a byte from 0x81 up starts a
    // two-byte character (GBK). `dropping`: the rest of a sequence that was
    // being dropped before the line began.
    LineEditor(bool utf8, Columns columns, Start start, Dropping dropping = Dropping::nothing);

    // Takes in bytes as they arrived; quiet_ms is how long ago the last of
    // them came. Returns what the terminal has to show for them. Stops
    // taking at the end of the line.
    std::string take(std::string_view bytes, int quiet_ms);
    // The window was painted again from `start`: the echo of the typing so far.
    std::string echo_again(Start start);

    Status status() const { return status_; }
    // The typed text without its line end, in the terminal's encoding.
    const std::string& line() const { return line_; }
    // The most bytes the line held: how far its echo may have reached.
    std::size_t longest() const { return longest_; }
    // A cut-off escape sequence or character waits for its rest, or the
    // rest of a dropped sequence is still coming.
    bool waiting() const { return status_ == Status::typing && (!pending_.empty() || dropping_ != Dropping::nothing); }
    // The bytes after the end of the line: key presses, not part of it.
    const std::string& rest() const { return pending_; }
    Dropping dropping() const { return dropping_; }

private:
    // A place on the window; rows count from the echo's start row down, as
    // if the window never scrolled.
    struct Place {
        int row;
        int column;
    };

    // Bytes the character starting with `lead` takes; 0 for a byte no
    // character starts with.
    std::size_t character_length(unsigned char lead) const;
    bool continues_character(unsigned char byte) const;
    bool is_control_character(std::string_view character) const;
    void add(std::string_view character, std::string& echo);
    // Erases the characters from the `keep`th on, on the terminal too.
    void erase_from(std::size_t keep, std::string& echo);
    std::size_t word_start() const;
    void next_row();

    bool utf8_;
    Columns columns_;
    Status status_ = Status::typing;
    std::string pending_;
    Dropping dropping_;
    std::string line_;
    std::size_t longest_ = 0;
    std::vector<std::size_t> starts_;  // where each character of line_ begins
    // Where each character's echo begins, and where the cursor goes back
    // to when it is erased (the end of the row, when the character did
    // not fit there).
    struct Placed {
        Place start;
        Place back;
    };
    std::vector<Placed> places_;

    ScreenSize window_;
    int start_row_;     // the window row of Place row 0
    int scrolled_ = 0;  // rows the window scrolled since then
    Place cursor_;
    // The cursor is on the last column after a character was written
    // there: the next one goes on the next row.
    bool wrap_pending_ = false;
};

}  // namespace qbx::platform
