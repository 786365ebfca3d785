// A terminal emulator (libvterm) fed with what the POSIX backend sends, so
// that a test can compare what a terminal would show with the model.
#pragma once

#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/ansi/encoding.h"
#include "platform/screen_model.h"

namespace qbx::platform {

class EmulatedTerminal {
public:
    explicit EmulatedTerminal(ScreenSize size) : vt_(vterm_new(size.rows, size.columns)), size_(size) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
            if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<EmulatedTerminal*>(self)->cursor_visible_ = value->boolean;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() { vterm_free(vt_); }
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes) {
        pending_ += bytes;
        feed_pending();
    }
    void resize(ScreenSize size) {
        size_ = size;
        vterm_set_size(vt_, size.rows, size.columns);
    }

    // Where the emulated screen differs from the view, one line each (the
    // first few); empty when it shows the view.
    std::string differences(const View& view, const TerminalEncoding& encoding) const {
        std::ostringstream out;
        int found = 0;
        auto report = [&](int row, int column, const std::string& what) {
            if (found++ < 8) out << "row " << row << " column " << column << ": " << what << "\n";
        };
        if (view.grid.size != size_) report(-1, -1, "the emulated window has another size");
        for (int r = 0; r < view.grid.size.rows && r < size_.rows; ++r)
            for (int c = 0; c < view.grid.size.columns && c < size_.columns; ++c) {
                const Cell& want = view.grid.at(r, c);
                if (want.part == Cell::wide_right) continue;
                VTermScreenCell got;
                vterm_screen_get_cell(screen_, VTermPos{r, c}, &got);
                char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
                char32_t wanted = code_point(want.glyph, encoding);
                if (shown != wanted) report(r, c, "shows U+" + hex(shown) + ", not U+" + hex(wanted));
                if (want.part == Cell::wide_left && got.width != 2) report(r, c, "a wide glyph shown narrow");
                if (!same_colours(want, got)) report(r, c, "other colours than attribute " + hex(want.attribute));
            }
        VTermPos cursor;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
        if (view.cursor_visible != cursor_visible_) report(-1, -1, "the cursor's visibility differs");
        if (view.cursor_visible && (cursor.row != view.cursor_row || cursor.col != view.cursor_column))
            report(cursor.row, cursor.col, "the cursor is here, not at " + std::to_string(view.cursor_row) + "," +
                                               std::to_string(view.cursor_column));
        return out.str();
    }

    // What a row shows, without its trailing blanks.
    std::u32string row_text(int row) const {
        std::u32string text;
        for (int c = 0; c < size_.columns; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell);
            if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // the right half of a wide glyph
            text += cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        }
        return text.substr(0, text.find_last_not_of(U' ') + 1);
    }
    VTermPos cursor() const {
        VTermPos at;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
        return at;
    }

private:
    // libvterm has no scroll-left (CSI n SP @): it is done here as the
    // terminals that have it (xterm, xterm.js) do it, each row between the
    // top and bottom margins losing its first n columns to blanks of the
    // current colour at its end (a delete of n characters at its start),
    // the cursor kept; nothing at all while the cursor is outside them.
    // Takes the pending bytes up to the last whole control sequence.
    void feed_pending() {
        std::string out;
        auto write_out = [&] {
            vterm_input_write(vt_, out.data(), out.size());
            out.clear();
        };
        std::size_t i = 0;
        while (i < pending_.size()) {
            if (pending_.compare(i, 2, "\x1b[") != 0) {
                if (pending_[i] == '\x1b' && i + 1 == pending_.size()) break;  // cut between two feeds
                out += pending_[i++];
                continue;
            }
            std::size_t end = i + 2;
            while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7E)) ++end;
            if (end == pending_.size()) break;
            const std::string sequence = pending_.substr(i, end + 1 - i);
            const std::string params = sequence.substr(2, sequence.size() - 3);
            i = end + 1;
            if (sequence.back() == 'r' && params.find_first_not_of("0123456789;") == std::string::npos) {
                int top = 1, bottom = size_.rows;
                if (std::sscanf(params.c_str(), "%d;%d", &top, &bottom) < 1) top = 1;
                top_margin_ = top - 1;
                bottom_margin_ = bottom - 1;
            } else if (sequence.ends_with(" @")) {
                write_out();
                VTermPos at = cursor();
                if (at.row < top_margin_ || at.row > bottom_margin_) continue;  // outside: nothing moves
                const int n = params.size() > 1 ? std::atoi(params.c_str()) : 1;
                out += "\x1b" "7";
                for (int row = top_margin_; row <= std::min(bottom_margin_, size_.rows - 1); ++row)
                    out += "\x1b[" + std::to_string(row + 1) + ";1H\x1b[" + std::to_string(n) + "P";
                out += "\x1b" "8";
                continue;
            }
            out += sequence;
        }
        pending_.erase(0, i);
        write_out();
    }

    static std::string hex(unsigned value) {
        std::ostringstream s;
        s << std::hex << value;
        return s.str();
    }

    static char32_t code_point(std::uint16_t glyph, const TerminalEncoding& encoding) {
        if (glyph <= 0xFF) return glyph;
        char32_t c = 0;
        for (unsigned char b : encoding.glyph(glyph)) c = (c << 6) | (b & (b >= 0xE0 ? 0x0F : b >= 0xC0 ? 0x1F : 0x3F));
        return c;
    }

    // The colour index a terminal shows for a Windows colour, -1 for its default.
    static int ansi(int windows_colour) {
        int rgb = ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
        return rgb + (windows_colour & 8);
    }
    static int index_of(const VTermColor& colour) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
        return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
    }

    static bool same_colours(const Cell& want, const VTermScreenCell& got) {
        const int attribute = want.attribute & 0xFF;
        const bool reverse = want.attribute & REVERSE_VIDEO;
        const int fg = attribute & 0x0F;
        const int bg = attribute >> 4;
        const bool plain = fg == 7 && bg == 0;
        const int want_fg = plain ? -1 : ansi(fg);
        const int want_bg = bg == 0 ? -1 : ansi(bg);
        if (reverse != static_cast<bool>(got.attrs.reverse)) return false;
        // A blank shows only what is behind the text.
        if (want.blank()) return (reverse ? index_of(got.fg) == want_fg : index_of(got.bg) == want_bg);
        return index_of(got.fg) == want_fg && index_of(got.bg) == want_bg;
    }

    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    ScreenSize size_;
    bool cursor_visible_ = true;
    std::string pending_;
    int top_margin_ = 0;
    int bottom_margin_ = 1 << 20;
};

}  // namespace qbx::platform
