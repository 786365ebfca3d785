// qbx --watch FILE: a recorded run played back in this terminal in real
// time, with the viewer's keys.
#pragma once

#include <string>

namespace qbx {

// Returns the exit status: 0 when the run was watched, 3 when it no longer
// plays the same or does not fit the game, 2 when there is nothing to
// watch or no terminal to watch it in.
int watch_recording(const std::string& path, long long idle_limit_ms);

}  // namespace qbx
