// A terminal emulator (libvterm) fed with what the POSIX backend sends, so
// that a test can compare what a terminal would show with the model.
#pragma once

#include <vterm.h>

#include <sstream>
#include <string>
#include <string_view>

#include "platform/ansi/encoding.h"
#include "platform/screen_model.h"

namespace qbx::platform {

// Runs terminal output through libvterm and compares the screen it produces with a View, cell by
// cell. Bytes enter through feed(); differences(), row_text() and cursor() then read libvterm's
// state without changing it. Whether the cursor is visible is tracked here, because libvterm
// reports it through a callback. That callback holds this object's address, so the object must
// stay where it was built and copying is deleted. size_ bounds the loops that read cells, so it
// has to change together with libvterm's own size, as resize() does.
class EmulatedTerminal {
public:
    explicit EmulatedTerminal(ScreenSize size) : vt_(vterm_new(size.rows, size.columns)), size_(size) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        // A lambda without captures converts to the plain function pointer libvterm takes; the
        // object comes back as the `self` given at registration.
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
            if (prop == VTERM_PROP_CURSORVISIBLE)
                static_cast<EmulatedTerminal*>(self)->cursor_visible_ = value->boolean;
            return 1;
        };
        // libvterm keeps the pointer and does not copy the table, so callbacks_ is a member that
        // lives as long as vt_. Registering before the reset lets the callback hear the properties
        // the reset sets.
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    // This frees the screen and the state as well; both belong to vt_.
    ~EmulatedTerminal() { vterm_free(vt_); }
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    void resize(ScreenSize size) {
        size_ = size;
        vterm_set_size(vt_, size.rows, size.columns);
    }

    // Where the emulated screen differs from the view, one line each (the
    // first few); empty when it shows the view.
    std::string differences(const View& view, const TerminalEncoding& encoding) const {
        std::ostringstream out;
        int found = 0;
        // Every difference is counted but only the first eight are written, so a wholly wrong
        // screen still gives a readable message. Row and column -1 mark a difference that belongs
        // to no cell.
        auto report = [&](int row, int column, const std::string& what) {
            if (found++ < 8) out << "row " << row << " column " << column << ": " << what << "\n";
        };
        if (view.grid.size != size_) report(-1, -1, "the emulated window has another size");
        // Only the part both sizes share is compared, so neither grid is read outside its bounds
        // after a size mismatch.
        for (int r = 0; r < view.grid.size.rows && r < size_.rows; ++r)
            for (int c = 0; c < view.grid.size.columns && c < size_.columns; ++c) {
                const Cell& want = view.grid.at(r, c);
                // The left half already stands for the whole glyph; libvterm has only a marker,
                // not a character, in the right one.
                if (want.part == Cell::wide_right) continue;
                VTermScreenCell got;
                vterm_screen_get_cell(screen_, VTermPos{r, c}, &got);
                // A cell never written to holds 0 and looks like a space, so the two count as
                // equal.
                char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
                char32_t wanted = code_point(want.glyph, encoding);
                if (shown != wanted) report(r, c, "shows U+" + hex(shown) + ", not U+" + hex(wanted));
                if (want.part == Cell::wide_left && got.width != 2) report(r, c, "a wide glyph shown narrow");
                if (!same_colours(want, got)) report(r, c, "other colours than attribute " + hex(want.attribute));
            }
        VTermPos cursor;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
        if (view.cursor_visible != cursor_visible_) report(-1, -1, "the cursor's visibility differs");
        // A hidden cursor may rest anywhere, so its position counts only while the view shows it.
        if (view.cursor_visible && (cursor.row != view.cursor_row || cursor.col != view.cursor_column))
            report(cursor.row, cursor.col,
                   "the cursor is here, not at " + std::to_string(view.cursor_row) + "," +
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
        // For a blank row find_last_not_of() gives npos, and npos + 1 wraps to 0, so the result is
        // empty.
        return text.substr(0, text.find_last_not_of(U' ') + 1);
    }
    VTermPos cursor() const {
        VTermPos at;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
        return at;
    }

private:
    static std::string hex(unsigned value) {
        std::ostringstream s;
        s << std::hex << value;
        return s.str();
    }

    static char32_t code_point(std::uint16_t glyph, const TerminalEncoding& encoding) {
        if (glyph <= 0xFF) return glyph;
        char32_t c = 0;
        // Undoes UTF-8: the lead byte loses its length bits, and each later byte adds six bits. E4
        // BD A0 gives 4, then 13D, then 4F60.
        for (unsigned char b : encoding.glyph(glyph)) c = (c << 6) | (b & (b >= 0xE0 ? 0x0F : b >= 0xC0 ? 0x1F : 0x3F));
        return c;
    }

    // The colour index a terminal shows for a Windows colour, -1 for its default.
    static int ansi(int windows_colour) {
        // Windows has blue in bit 0 and red in bit 2, ANSI the reverse, so these two swap while
        // green and the bright bit stay. Bright red 12 becomes 1 + 8 = 9.
        int rgb = ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
        return rgb + (windows_colour & 8);
    }
    static int index_of(const VTermColor& colour) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
        // -2 stands for a direct RGB colour; no wanted value is below -1, so it never matches.
        return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
    }

    static bool same_colours(const Cell& want, const VTermScreenCell& got) {
        const int attribute = want.attribute & 0xFF;
        const bool reverse = want.attribute & REVERSE_VIDEO;
        const int fg = attribute & 0x0F;
        const int bg = attribute >> 4;
        // Grey on black is expected as the terminal's own default colours. Grey on any other
        // background must be asked for by index: attribute 17 hex wants foreground 7 and
        // background 4.
        const bool plain = fg == 7 && bg == 0;
        const int want_fg = plain ? -1 : ansi(fg);
        const int want_bg = bg == 0 ? -1 : ansi(bg);
        // Checked first because it decides which colour a blank shows: under reverse video that is
        // the foreground.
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
};

}  // namespace qbx::platform
