// A recorded run played on a console in real time, until the viewer quits.
#pragma once

#include "platform/view_console.h"
#include "watch/viewer.h"

namespace qbx {

void watch(Viewer& viewer, platform::ViewConsole& console);

}  // namespace qbx
