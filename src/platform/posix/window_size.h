// The size of the terminal's window, and word when it changes (SIGWINCH).
#pragma once

#include "platform/screen_model.h"

namespace qbx::platform {

// 24 x 80 when the terminal cannot tell.
ScreenSize window_size(int fd);

// Catches SIGWINCH while it exists; the signal cuts a blocking wait short.
// Only one may exist at a time.
class ResizeWatch {
public:
    ResizeWatch();
    ~ResizeWatch();
    ResizeWatch(const ResizeWatch&) = delete;
    ResizeWatch& operator=(const ResizeWatch&) = delete;

    // True once after the window changed size.
    bool take();
};

}  // namespace qbx::platform
