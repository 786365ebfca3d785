// A console window that closes with the game: a double-clicked qbx.exe has
// a console of its own, which Windows closes as soon as the game ends.
#pragma once

namespace qbx::platform {

// The game is the only program on a console window of its own: no shell
// started it, so the window goes when the game does. (Wine's console on a
// terminal shows no window: the terminal stays.)
bool console_closes_with_game();

// Asks on one line for a key and waits for a press, so that what the
// window shows can be read before it closes. Any key, Ctrl+C included.
void wait_for_key_before_closing();

}  // namespace qbx::platform
