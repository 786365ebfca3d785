// Standard input as the game reads it: whitespace-separated words and whole
// numbers from typed lines, with the stream's fail state.
#pragma once

#include <string>

#include "platform/terminal.h"

namespace qbx {

class TypedInput {
public:
    explicit TypedInput(platform::Terminal& terminal) : terminal_(terminal) {}

    // One word: leading white space (line ends included) skipped, ends
    // before the next white space. False, with the stream failed, at end of
    // input.
    bool read_word(std::string& word);
    // A whole number. A non-number or end of input fails the stream and
    // gives 0; a number out of range fails it and gives the nearest limit.
    bool read_int(int& value);
    bool failed() const { return failed_; }
    // Clears the fail state and drops what is left of the current line.
    void drop_line();

private:
    bool fill();
    bool skip_space();

    platform::Terminal& terminal_;
    std::string pending_;  // the rest of the last typed line, line end included
    bool failed_ = false;
};

}  // namespace qbx
