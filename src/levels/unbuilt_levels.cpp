// Levels still being built: they open from the chapter menus and hand the
// player straight back.
#include "levels/levels.h"

namespace qbx {

void case8(platform::Terminal&) {}

}  // namespace qbx
