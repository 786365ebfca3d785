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

}  // namespace qbx::platform
