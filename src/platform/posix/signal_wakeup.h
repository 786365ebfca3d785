// A pipe the signal handlers write a byte to, polled beside the terminal's
// input: a signal that comes after the game last looked at its flags, but
// before it began to wait, still ends the wait at once (a flag alone is
// seen only when something else wakes the game).
#pragma once

namespace qbx::platform {

// The end to poll; made on the first call (not from a handler). -1 when
// the system has no pipe to give.
int signal_wakeup_fd();
// From a signal handler: the wait ends.
void wake_from_signal();
// After a wakeup: takes the bytes out, so that the next wait waits.
void drain_signal_wakeup();

// Where the system can tell of a signal without taking it (Linux): an fd
// that polls readable while a stop (SIGTSTP) waits, blocked, for the game
// to put the terminal back. -1 when there is none.
void set_stop_request_fd(int fd);
int stop_request_fd();

}  // namespace qbx::platform
