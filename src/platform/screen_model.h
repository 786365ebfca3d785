// What the console shows, kept in memory: the game's writes change this
// model only, and each backend brings its console up to date from it when
// the game blocks. Pure: no console calls, the same on every platform.
//
// The model is a page like a console's screen buffer: at least as large as
// the window, lines wrap at its width and it scrolls at its bottom. The
// window shows the page from its top left corner; when the screen since the
// last clear needs more than the window has, the window shows the part that
// holds the cursor and its last row asks for a larger window. Of a window
// larger than MOST_WINDOW the game uses that much, from its top left corner:
// the model, and what each frame costs, never grow beyond it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::platform {

struct ScreenSize {
    int rows = 24;
    int columns = 80;

    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Above the Windows attribute byte: foreground and background swapped.
inline constexpr int REVERSE_VIDEO = 0x4000;

// One character cell. A glyph two columns wide is held by its left cell;
// the right cell only says that it is covered.
struct Cell {
    enum Part : std::uint8_t { whole, wide_left, wide_right };

    std::uint16_t glyph = ' ';  // a byte, or a GBK glyph as lead << 8 | trail
    std::uint16_t attribute = 7;
    Part part = whole;

    bool blank() const { return glyph == ' ' && part == whole; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A blank shows nothing but its background. Inline: a frame compares every
// cell of the window.
inline bool looks_same(const Cell& a, const Cell& b) {
    if (!a.blank() || !b.blank()) return a == b;
    auto background = [](int attribute) {
        return attribute & REVERSE_VIDEO ? attribute & 0x0F : (attribute >> 4) & 0x0F;
    };
    return background(a.attribute) == background(b.attribute);
}

// The columns a two-byte GBK glyph takes on the console: 1 or 2.
using GlyphColumns = std::function<int(std::uint16_t glyph)>;
// A console in code page 936 gives every two-byte glyph two columns.
int double_width(std::uint16_t glyph);

struct Grid {
    Grid() = default;
    Grid(ScreenSize size, Cell fill = {});

    ScreenSize size{0, 0};
    std::vector<Cell> cells;

    Cell& at(int row, int column) { return cells[static_cast<std::size_t>(row) * size.columns + column]; }
    const Cell& at(int row, int column) const { return cells[static_cast<std::size_t>(row) * size.columns + column]; }
};

// Writes one line of GBK text into a grid from (row, column) on, cut at the
// grid's right edge; for boxes and notes drawn over a screen.
void put_text(Grid& grid, int row, int column, std::string_view gbk, int attribute, const GlyphColumns& columns);

// What the window shows: its cells and its cursor.
struct View {
    Grid grid;
    int cursor_row = 0;
    int cursor_column = 0;
    bool cursor_visible = true;
};

class ScreenModel {
public:
    // The smallest page: what a console of the game's time had at least.
    static constexpr ScreenSize LEAST_PAGE{200, 80};
    // The most of a window the game uses: far more than any of its screens
    // needs (80 columns), about what a terminal filling a 4K monitor shows
    // in a small font; a frame of it takes a few milliseconds to build.
    static constexpr ScreenSize MOST_WINDOW{300, 600};

    explicit ScreenModel(ScreenSize window, GlyphColumns columns = double_width, ScreenSize least_page = LEAST_PAGE);

    // GBK text in the current attribute. A line feed starts the next line;
    // a tab goes to the next multiple of 8; any other control byte shows as
    // ^X, as a terminal echoes it, so that typed bytes are only ever text.
    // A lead byte at the end waits for its trail byte in the next write.
    void write(std::string_view gbk);
    // Also forgets a lead byte waiting for its trail byte.
    void set_attribute(int attribute);
    // Every cell blank in the current attribute, the cursor top left.
    void clear();
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
    // The window changed size; the page keeps what is written on it.
    void resize(ScreenSize window);

    int attribute() const { return attribute_; }
    bool cursor_visible() const { return cursor_visible_; }
    // The window's size as the console gives it; the game draws in
    // drawn() of it.
    ScreenSize window() const { return window_; }
    ScreenSize drawn() const { return drawn_; }
    const Grid& page() const;
    int cursor_row() const { return row_; }
    // page columns when a line is full and the next glyph goes on the next one.
    int cursor_column() const { return column_; }
    // Rows and columns the screen since the last clear takes, cursor included.
    ScreenSize needed() const;
    const GlyphColumns& glyph_columns() const { return columns_; }

    View view() const;

private:
    void put(std::uint16_t glyph, int width);
    void line_feed();
    void resize_page(ScreenSize size);
    void hold_rows(int rows) const;

    GlyphColumns columns_;
    ScreenSize least_page_;
    ScreenSize window_;
    ScreenSize drawn_;
    // The page is as large as a console's, but of its rows page_ holds only
    // those the cursor has reached until the whole page is asked for: the
    // others are blank in the attribute of the last clear. Laying out all
    // 200 rows at once took some twenty page faults of the first screen.
    ScreenSize page_size_{0, 0};
    mutable Grid page_;
    int row_ = 0;
    int column_ = 0;
    int attribute_ = 7;
    int clear_attribute_ = 7;  // what the last clear filled the page with
    bool cursor_visible_ = true;
    unsigned char lead_ = 0;
    ScreenSize used_{0, 0};  // the extent of what was written since the clear
};

// The note on the last row of a window too small for its screen.
std::string window_too_small_note(ScreenSize needed);

}  // namespace qbx::platform
