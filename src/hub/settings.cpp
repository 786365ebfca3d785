#include "hub/screens.h"

namespace qbx {

using platform::Terminal;

void ctrl(Terminal&, Terminal&) {}

}  // namespace qbx
