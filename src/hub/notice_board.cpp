#include "hub/screens.h"

namespace qbx {

using platform::Terminal;

void notice(Terminal&) {}

}  // namespace qbx
