// The sign-in screen (离线登录) and the version check it may run.
#pragma once

#include <string>

#include "levels/game.h"

namespace qbx {

// Asks for a save code and the network answer. A code with a bad level
// character (error 0x01) is reported and leaves the record untouched: the
// result is then false and the network question is not asked.
bool sign_in(Game game);
// The sign-in at program start, where error 0x01 ends the game (status
// exit_status::failed).
void sign_in_at_start(Game game);

// Fetches the version file from url into VERSION_FILE in `folder`; true
// when its first line announces a newer version.
bool newer_version_announced(Terminal& terminal, const platform::SaveFolder& folder, const std::string& url);

}  // namespace qbx
