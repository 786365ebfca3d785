// What a viewer of recorded runs needs of a console: whole views shown
// with the fewest changes, the bytes of the keys typed, and a clock.
#pragma once

#include <string>

#include "platform/screen_model.h"

namespace qbx::platform {

class ViewConsole {
public:
    virtual ~ViewConsole() = default;

    virtual ScreenSize window() = 0;
    virtual void show(const View& view) = 0;
    // Waits up to `wait_ms` (-1: until something comes) and returns the
    // bytes typed meanwhile; empty when none came in time.
    virtual std::string keys(long long wait_ms) = 0;
    // A clock that only goes forward.
    virtual long long now_ms() = 0;
};

}  // namespace qbx::platform
