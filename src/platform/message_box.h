// A modal message drawn over the screen: a title bar with the caption, an
// error mark beside the text, and one OK button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_model.h"

namespace qbx::platform {

// Where the box goes; rows and columns count from 1.
struct BoxLayout {
    int top = 1;
    int left = 1;
    int width = 0;
    std::vector<std::string> lines;  // the text (GBK), wrapped to fit
    int height() const { return static_cast<int>(lines.size()) + 5; }
};

BoxLayout layout_message_box(std::string_view caption, std::string_view text, ScreenSize screen);

// Draws the box over the cells of a screen.
void draw_message_box(Grid& screen, std::string_view caption, const BoxLayout& box, const GlyphColumns& columns);

}  // namespace qbx::platform
