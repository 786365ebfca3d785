#include "platform/ansi/screen_output.h"

#include "platform/ansi/message_box.h"

namespace qbx::platform {

ScreenOutput::ScreenOutput(const TerminalEncoding& encoding, ScreenSize window)
    : model_(window, [&encoding](std::uint16_t glyph) { return encoding.columns(glyph); }),
      painter_(encoding) {}

void ScreenOutput::resize(ScreenSize window) {
    model_.resize(window);
    painter_.forget();
    changed_ = true;
}

void ScreenOutput::show_box(std::string_view caption, std::string_view text) {
    box_ = Box{std::string(caption), std::string(text)};
    changed_ = true;
}

void ScreenOutput::echoed(std::string_view typed_gbk, std::size_t typed_bytes) {
    model_.write(typed_gbk);
    model_.write("\n");
    painter_.echoed(typed_bytes);
    changed_ = true;
}

// Laid out anew for every frame, so that a box keeps to the middle of a
// window that changes size.
View ScreenOutput::view() const {
    View view = model_.view();
    if (box_) {
        draw_message_box(view.grid, box_->caption, layout_message_box(box_->caption, box_->text, view.grid.size),
                         model_.glyph_columns());
        view.cursor_visible = false;
    }
    return view;
}

// Nothing to compare when nothing was written since the last frame (the
// second look of a sleep, say).
std::string ScreenOutput::take_frame(bool for_line) {
    if (!changed_ && !for_line) return {};
    changed_ = false;
    return painter_.paint(view(), for_line ? model_.attribute() : -1);
}

}  // namespace qbx::platform
