#include "hub/screens.h"

namespace qbx {

using platform::Terminal;

void cmd(Terminal&) {}

}  // namespace qbx
