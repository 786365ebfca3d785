#include "hub/screens.h"

namespace qbx {

using platform::Terminal;

void atimet(Terminal&) {}

}  // namespace qbx
