#include "platform/windows/console_frame.h"

#include "platform/gbk.h"

namespace qbx::platform {

void ConsoleFrameBuilder::write(std::string_view gbk) { append(whole_glyphs(gbk, lead_)); }

void ConsoleFrameBuilder::append(std::string_view glyphs) {
    if (glyphs.empty()) return;
    if (frame_.runs.empty() || frame_.runs.back().attribute != attribute_)
        frame_.runs.push_back({attribute_, {}});
    frame_.runs.back().gbk += glyphs;
}

void ConsoleFrameBuilder::clear_screen() {
    frame_.runs.clear();
    frame_.clear_with = attribute_;
    lead_ = 0;
}

ConsoleFrame ConsoleFrameBuilder::take() {
    ConsoleFrame frame = std::move(frame_);
    frame.attribute = attribute_;
    frame_ = ConsoleFrame{};
    return frame;
}

}  // namespace qbx::platform
