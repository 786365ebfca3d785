// What the game writes goes into the screen model; when the game blocks,
// the console is brought up to date from it. This piece keeps what the
// console shows as far as it is known, and decides what a frame must
// send; a backend's encoder only turns that into the console's own terms
// (escape sequences, console cells). The same for every console, and pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen_model.h"

namespace qbx::platform {

// When a cell the console shows is right already.
enum class CellMatch {
    // It looks the same: a blank shows only its background (a terminal).
    by_look,
    // It is the same, attribute and all: a console's cells can be read
    // back through its API.
    exactly,
};

// Whether the console's cell `has` already shows `want`.
inline bool shows_already(CellMatch match, const Cell& want, const Cell& has) {
    return match == CellMatch::exactly ? want == has : looks_same(want, has);
}

// One frame: the view the console is to show, and what it shows now.
struct Frame {
    const View& view;
    // What the console shows; not looked at when `fresh` (it shows a
    // cleared screen then).
    const Grid& shown;
    // Per row, whether the console holds what `shown` says there (not the
    // rows an echo of typing may have reached).
    const std::vector<bool>& row_known;
    CellMatch match;
    // Nothing of the console's screen is known (the first frame, a resize,
    // a stop, an echo that may have scrolled): whatever it shows goes.
    bool fresh;
    // The console moved its cursor itself (its echo of a typed line).
    bool cursor_lost;
    // A line read follows: the cursor goes to its place even when hidden,
    // and the console is left in `attribute` for its own echo.
    bool for_line;
    int attribute;

    // Whether the console's cell is to be written again.
    bool changed(int row, int column) const {
        if (fresh || !row_known[static_cast<std::size_t>(row)]) return true;
        return !shows_already(match, view.grid.at(row, column), shown.at(row, column));
    }
};

class FrameEncoder {
public:
    virtual ~FrameEncoder() = default;
    // Takes what the frame must change into the console's terms.
    virtual void encode(const Frame& frame) = 0;
};

class FramePipeline {
public:
    FramePipeline(ScreenSize window, GlyphColumns columns, CellMatch match)
        : model_(window, std::move(columns)), match_(match) {}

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

    // The window has this size now: everything is painted again.
    void resize(ScreenSize window);
    // The console's screen is not known (it was someone else's meanwhile,
    // or the console wrote over it): the next frame paints everything.
    void forget() {
        known_ = false;
        changed_ = true;
    }

    // A message box drawn over the screen while it is open, for consoles
    // that have no box of their own.
    void show_box(std::string_view caption, std::string_view text);
    void close_box() {
        box_.reset();
        changed_ = true;
    }

    // The console echoed a typed line (here in GBK, `typed_bytes` as it
    // was typed) and its line end at the cursor: the model takes it in as
    // text, and the rows the echo may have reached are painted again.
    void echoed(std::string_view typed_gbk, std::size_t typed_bytes);
    // The console showed typing that is not kept (a line ended by end of
    // input), from the cursor of the last frame: the rows it may have
    // reached are painted again (everything, if it may have scrolled the
    // screen).
    void typed_over(std::size_t typed_bytes);

    // Hands the encoder what changed since the last frame, and takes the
    // console to show the view from then on. Nothing when nothing was
    // written since (the second look of a sleep, say), unless a line read
    // follows. True when the encoder got a frame.
    bool send(FrameEncoder& encoder, bool for_line = false);

    ScreenSize window() const { return model_.window(); }
    View view() const;

private:
    struct Box {
        std::string caption;
        std::string text;
    };

    ScreenModel model_;
    CellMatch match_;
    std::optional<Box> box_;
    bool changed_ = true;  // since the last frame

    // What the console shows, as far as it is known.
    bool known_ = false;
    Grid shown_;
    std::vector<bool> row_known_;
    bool cursor_lost_ = false;
    // Where the last frame put the console's cursor, when it put it at all.
    bool cursor_placed_ = false;
    int cursor_row_ = 0;
    int cursor_column_ = 0;
};

}  // namespace qbx::platform
