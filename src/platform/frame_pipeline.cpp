#include "platform/frame_pipeline.h"

#include "platform/message_box.h"

namespace qbx::platform {

void FramePipeline::resize(ScreenSize window) {
    model_.resize(window);
    forget();
}

void FramePipeline::show_box(std::string_view caption, std::string_view text) {
    box_ = Box{std::string(caption), std::string(text)};
    changed_ = true;
}

void FramePipeline::echoed(std::string_view typed_gbk, std::size_t typed_bytes) {
    model_.write(typed_gbk);
    model_.write("\n");
    typed_over(typed_bytes);
}

void FramePipeline::typed_over(std::size_t typed_bytes) {
    changed_ = true;
    const ScreenSize size = shown_.size;
    if (!known_ || !cursor_placed_ || size.columns <= 0) {
        forget();
        return;
    }
    // A typed byte takes at most a tab's 8 columns on the console.
    const std::size_t reach = (static_cast<std::size_t>(cursor_column_) + 8 * typed_bytes) / size.columns + 1;
    // From column 70 of 80, 3 typed bytes give (70 + 24) / 80 + 1 = 2: the cursor's row and two
    // more. Past the last row the terminal may have scrolled, so no row can be relied on.
    if (cursor_row_ + reach >= static_cast<std::size_t>(size.rows)) {
        forget();
        return;
    }
    for (std::size_t r = 0; r <= reach; ++r) row_known_[cursor_row_ + r] = false;
    cursor_lost_ = true;
    // A second call before the next send has no start position and forgets everything.
    cursor_placed_ = false;
}

// Laid out anew for every frame, so that a box keeps to the middle of a
// window that changes size.
View FramePipeline::view() const {
    View view = model_.view();
    if (box_) {
        draw_message_box(view.grid, box_->caption, layout_message_box(box_->caption, box_->text, view.grid.size),
                         model_.glyph_columns());
        view.cursor_visible = false;
    }
    return view;
}

bool FramePipeline::send(FrameEncoder& encoder, bool for_line) {
    if (!changed_ && !for_line) return false;
    changed_ = false;
    View want = view();
    const bool fresh = !known_ || shown_.size != want.grid.size;
    // A fresh frame needs no blank grid for what the console shows: the
    // first would be 15 kB of fresh memory to fault in before the first
    // screen is out.
    if (fresh) {
        row_known_.assign(static_cast<std::size_t>(want.grid.size.rows), true);
        cursor_lost_ = false;
    }
    encoder.encode(Frame{want, shown_, row_known_, match_, fresh, cursor_lost_, for_line, model_.attribute()});
    known_ = true;
    cursor_lost_ = false;
    cursor_placed_ = want.cursor_visible || for_line;
    cursor_row_ = want.cursor_row;
    cursor_column_ = want.cursor_column;
    row_known_.assign(row_known_.size(), true);
    shown_ = std::move(want.grid);
    return true;
}

}  // namespace qbx::platform
