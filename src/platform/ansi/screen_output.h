// What the game writes goes into the screen model; when the game blocks,
// the terminal is brought up to date from it in one write. A message box
// is drawn over the model's screen while it is open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ansi/encoding.h"
#include "platform/ansi/screen_painter.h"
#include "platform/screen_model.h"

namespace qbx::platform {

class ScreenOutput {
public:
    ScreenOutput(const TerminalEncoding& encoding, ScreenSize window);

    void write(std::string_view gbk) {
        model_.write(gbk);
        changed_ = true;
    }
    void set_attribute(int attribute) { model_.set_attribute(attribute); }
    void clear_screen() {
        model_.clear();
        changed_ = true;
    }
    void set_cursor_visible(bool visible) {
        model_.set_cursor_visible(visible);
        changed_ = true;
    }

    // The window has this size now: everything is painted again. Also after
    // a stop, when the terminal's screen was someone else's meanwhile.
    void resize(ScreenSize window);

    void show_box(std::string_view caption, std::string_view text);
    void close_box() {
        box_.reset();
        changed_ = true;
    }

    // The terminal echoed a typed line (here in GBK) and its line end at
    // the cursor: the model takes it in as text.
    void echoed(std::string_view typed_gbk, std::size_t typed_bytes);
    // The terminal showed typing that is not kept (a line ended by end of
    // input): the rows it may have reached are painted again.
    void typed_over(std::size_t typed_bytes) {
        painter_.echoed(typed_bytes);
        changed_ = true;
    }

    // The bytes that bring the terminal up to date; empty when it is. For
    // a line read, the cursor and colour are made ready for the echo.
    std::string take_frame(bool for_line = false);

    const ScreenModel& model() const { return model_; }
    View view() const;

private:
    struct Box {
        std::string caption;
        std::string text;
    };

    ScreenModel model_;
    ScreenPainter painter_;
    std::optional<Box> box_;
    bool changed_ = true;  // since the last frame
};

}  // namespace qbx::platform
