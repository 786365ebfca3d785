// The title the game gives its window while it runs (GBK).
#pragma once

namespace qbx::platform {

inline constexpr char WINDOW_TITLE[] = "新·奇葩闯关记";

}  // namespace qbx::platform
