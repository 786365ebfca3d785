// The web edition opened to watch a recorded run (a shared link, a file):
// the same viewer as qbx --watch, in the page's terminal widget.
#pragma once

#include <string>

namespace qbx {

// Plays the recording (UTF-8 session text) with the viewer's keys until
// the viewer is quit. A recording that does not read as a session, or no
// longer plays the same, plays nothing: the page says why. Returns the
// exit status as qbx --watch does.
int watch_in_page(const std::string& recording);

}  // namespace qbx
