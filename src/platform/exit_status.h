// How the program ends, as the status the shell (or the page) sees: one
// list for every backend and entry point, so that one way of ending has
// one number everywhere.
#pragma once

namespace qbx::platform::exit_status {

// The game cannot go on: the sign-in read a save code it refuses (error
// 0x01), or an error came that no screen of the game can show.
inline constexpr int failed = 1;
// The program cannot start what it was asked to: a mistake in the options
// or in what they name, nowhere to write, no memory left for a replay.
inline constexpr int cannot_start = 2;
// A replayed session does not fit the game: a syntax error, or the game
// asked for something else than the script holds next.
inline constexpr int replay_mismatch = 3;
// The terminal has gone (hung up, closed, no longer readable), as a hang-up
// signal would end the program (128 + SIGHUP).
inline constexpr int terminal_gone = 129;
// Ctrl+C, as a shell tells a program ended by it (128 + SIGINT).
inline constexpr int interrupted = 130;

}  // namespace qbx::platform::exit_status
