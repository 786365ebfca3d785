// Standard input as the game reads it: whitespace-separated words and whole
// numbers from typed lines, with the stream's fail state.
#pragma once

#include <string>

namespace qbx {

// One word: leading white space (line ends included) skipped, ends before
// the next white space. False, with the stream failed, at end of input.
bool read_word(std::string& word);
// A whole number. A non-number or end of input fails the stream and gives
// 0; a number out of range fails it and gives the nearest limit.
bool read_int(int& value);
bool input_failed();
// Clears the fail state and drops what is left of the current line.
void cinclear();
// Forgets every buffered byte and the fail state (a new terminal or test).
void reset_input();

}  // namespace qbx
