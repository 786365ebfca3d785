// Levels still being built: they open from the chapter menus and hand the
// player straight back.
#include "levels/levels.h"

namespace qbx {

void case4(platform::Terminal&) {}
void case5(platform::Terminal&) {}
void case6(platform::Terminal&) {}
void case7(platform::Terminal&) {}

}  // namespace qbx
