// The difficulty setting as the levels ask about it (c[1]: 1 easy, 2 normal,
// 3 hard).
#pragma once

#include "progress/progress.h"

namespace qbx {

inline bool easy_mode() { return c[1] == 1; }
inline bool normal_mode() { return c[1] == 2; }
inline bool hard_mode() { return c[1] == 3; }

}  // namespace qbx
