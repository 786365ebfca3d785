// The check value of a screen: a short hash a recording keeps at every
// wait, so that whoever plays it back notices when the game no longer
// draws what the player saw.
#pragma once

#include <string>

#include "platform/screen_model.h"

namespace qbx::platform {

// The window both the recorder and a playback measure the screen in: the
// value depends on what was written, not on the player's window.
inline constexpr ScreenSize CHECKED_WINDOW{32, 80};

// 8 hex digits over the cells written since the last clear, their colours
// and the cursor.
std::string check_value(const ScreenModel& screen);

}  // namespace qbx::platform
