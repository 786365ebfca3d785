// Shared by the screen tests of the hub.
#pragma once

#include <string>

#include "support/test_support.h"

namespace qbx::test {

// The title logo as screen_colors() shows it at the start of a line.
inline const std::string LOGO_MARKS = "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记";

class HubTest : public GameTest {
protected:
    // Runs a screen; true when it returned by itself rather than being cut
    // off where the script ran out.
    template <class F>
    bool returns(F&& screen) {
        bool returned = false;
        play([&] {
            screen();
            returned = true;
        });
        return returned;
    }
};

}  // namespace qbx::test
