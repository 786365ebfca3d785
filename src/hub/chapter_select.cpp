#include "hub/screens.h"

namespace qbx {

using platform::Terminal;

void ch_case1(Terminal&) {}
void ch_case2(Terminal&) {}

}  // namespace qbx
