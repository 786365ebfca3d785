#include "hub/screens.h"

namespace qbx {

using platform::Terminal;

void shop_list(Terminal&) {}

}  // namespace qbx
