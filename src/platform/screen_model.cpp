/*
 * Turns a stream of GBK bytes into a grid of cells and cuts from that grid what the window can
 * show. write() joins bytes into glyphs, put() places them and wraps, and line_feed() moves down
 * or scrolls; used_ records how far the text reached. resize() derives the page from the window,
 * the least page and the text already there, and view() weighs needed() against drawn_ to pick a
 * plain or a shifted picture. page_ may hold fewer rows than page_size_ says, so hold_rows() must
 * run before anything is written in a new row.
 */
#include "platform/screen_model.h"

#include <algorithm>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

constexpr int TAB_STOP = 8;

}  // namespace

int double_width(std::uint16_t) { return 2; }

Grid::Grid(ScreenSize size_, Cell fill)
    : size(size_), cells(static_cast<std::size_t>(size_.rows) * size_.columns, fill) {}

void put_text(Grid& grid, int row, int column, std::string_view gbk, int attribute, const GlyphColumns& columns) {
    if (row < 0 || row >= grid.size.rows) return;
    const auto attr = static_cast<std::uint16_t>(attribute);
    for (std::size_t i = 0; i < gbk.size() && column < grid.size.columns; ++i) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        if (is_gbk_lead(byte) && i + 1 < gbk.size() && is_gbk_trail(static_cast<unsigned char>(gbk[i + 1]))) {
            auto glyph = static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(gbk[++i]));
            if (columns(glyph) == 2) {
                if (column + 1 >= grid.size.columns) break;
                grid.at(row, column++) = {glyph, attr, Cell::wide_left};
                grid.at(row, column++) = {' ', attr, Cell::wide_right};
                continue;
            }
            grid.at(row, column++) = {glyph, attr, Cell::whole};
            continue;
        }
        grid.at(row, column++) = {static_cast<std::uint16_t>(byte >= 0x20 && byte < 0x7F ? byte : '?'), attr};
    }
}

ScreenModel::ScreenModel(ScreenSize window, GlyphColumns columns, ScreenSize least_page)
    : columns_(std::move(columns)), least_page_(least_page) {
    resize(window);
}

void ScreenModel::write(std::string_view gbk) {
    for (char c : gbk) {
        auto byte = static_cast<unsigned char>(c);
        // A lead without a fitting trail is dropped, and the byte goes on to be read afresh: 0xB0
        // then a line feed gives just the line feed.
        if (lead_) {
            unsigned char lead = lead_;
            lead_ = 0;
            if (is_gbk_trail(byte)) {
                auto glyph = static_cast<std::uint16_t>(lead << 8 | byte);
                put(glyph, std::clamp(columns_(glyph), 1, 2));
                continue;
            }
        }
        if (is_gbk_lead(byte)) {
            lead_ = byte;
        } else if (byte == '\n') {
            line_feed();
        } else if (byte == '\t') {
            // Column 5 goes to 8, and 78 of 80 to 79, the last column; a full line stays full, so
            // the next glyph wraps. No cell is written.
            if (column_ < page_.size.columns)
                column_ = std::min(page_.size.columns - 1, (column_ / TAB_STOP + 1) * TAB_STOP);
        } else if (byte < 0x20 || byte == 0x7F) {
            put('^', 1);
            // Flipping 0x40 serves both ends: 0x1B gives '[' and 0x7F gives '?'.
            put(byte ^ 0x40, 1);
        } else {
            put(byte < 0x80 ? byte : '?', 1);
        }
    }
}

void ScreenModel::set_attribute(int attribute) {
    attribute_ = attribute & 0xFF;
    lead_ = 0;
}

void ScreenModel::clear() {
    page_.cells.assign(page_.cells.size(), Cell{' ', static_cast<std::uint16_t>(attribute_), Cell::whole});
    // Rows that page_ does not hold yet are later filled with this attribute, to match the ones
    // blanked here.
    clear_attribute_ = attribute_;
    row_ = column_ = 0;
    used_ = {0, 0};
    lead_ = 0;
}

void ScreenModel::line_feed() {
    column_ = 0;
    if (row_ + 1 < page_size_.rows) {
        ++row_;
        hold_rows(row_ + 1);
        return;
    }
    // On the last row page_ holds the whole page, so moving all its cells up by one width scrolls
    // it; the cursor's row stays.
    auto& cells = page_.cells;
    const auto width = static_cast<std::size_t>(page_.size.columns);
    std::move(cells.begin() + width, cells.end(), cells.begin());
    std::fill(cells.end() - width, cells.end(), Cell{' ', static_cast<std::uint16_t>(attribute_), Cell::whole});
}

void ScreenModel::put(std::uint16_t glyph, int width) {
    const int columns = page_.size.columns;
    if (width == 2 && columns < 2) {
        glyph = '?';
        width = 1;
    }
    // A full line wraps only when another glyph comes, so 80 glyphs and a line feed in 80 columns
    // take one new line, not two.
    if (column_ >= columns) line_feed();
    // The cursor only moves on, so the cells it writes are blank already.
    if (width == 2 && column_ == columns - 1) line_feed();  // no room for both halves
    const auto attr = static_cast<std::uint16_t>(attribute_);
    if (width == 2) {
        page_.at(row_, column_) = {glyph, attr, Cell::wide_left};
        page_.at(row_, column_ + 1) = {' ', attr, Cell::wide_right};
    } else {
        page_.at(row_, column_) = {glyph, attr, Cell::whole};
    }
    column_ += width;
    used_.rows = std::max(used_.rows, row_ + 1);
    used_.columns = std::max(used_.columns, column_);
}

ScreenSize ScreenModel::needed() const {
    // After "abc" and a line feed this gives 2 rows, as the cursor's row counts; a cursor past a
    // full line counts as in its last column.
    return {std::max(used_.rows, row_ + 1), std::max(used_.columns, std::min(column_, page_.size.columns - 1) + 1)};
}

void ScreenModel::resize(ScreenSize window) {
    window_ = {std::max(1, window.rows), std::max(1, window.columns)};
    drawn_ = {std::min(window_.rows, MOST_WINDOW.rows), std::min(window_.columns, MOST_WINDOW.columns)};
    // Text is not wrapped anew: with a least page of 80 columns and text 95 wide, a window
    // narrowed to 60 keeps a page of 95.
    resize_page({std::max({drawn_.rows, least_page_.rows, row_ + 1}),
                 std::max({drawn_.columns, least_page_.columns, used_.columns})});
}

void ScreenModel::resize_page(ScreenSize size) {
    if (size == page_size_) return;
    const int held = std::min(size.rows, std::max(page_.size.rows, row_ + 1));
    Grid page({held, size.columns}, Cell{' ', static_cast<std::uint16_t>(clear_attribute_), Cell::whole});
    const int rows = std::min(held, page_.size.rows);
    const int columns = std::min(size.columns, page_.size.columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) page.at(r, c) = page_.at(r, c);
    // A wide glyph whose right half was cut off is gone.
    if (columns > 0 && columns < page_.size.columns)
        for (int r = 0; r < rows; ++r)
            if (page.at(r, columns - 1).part == Cell::wide_left)
                page.at(r, columns - 1) = {' ', page.at(r, columns - 1).attribute};
    page_ = std::move(page);
    page_size_ = size;
    row_ = std::min(row_, size.rows - 1);
    column_ = std::min(column_, size.columns);
    used_.rows = std::min(used_.rows, size.rows);
}

void ScreenModel::hold_rows(int rows) const {
    rows = std::min(rows, page_size_.rows);
    if (rows <= page_.size.rows) return;
    // Rows lie one after another in cells, so appending leaves the held ones in place; this needs
    // page_ to have the page's full width.
    page_.cells.resize(static_cast<std::size_t>(rows) * page_size_.columns,
                       Cell{' ', static_cast<std::uint16_t>(clear_attribute_), Cell::whole});
    page_.size.rows = rows;
}

const Grid& ScreenModel::page() const {
    hold_rows(page_size_.rows);
    return page_;
}

View ScreenModel::view() const {
    const ScreenSize need = needed();
    const bool fits = need.rows <= drawn_.rows && need.columns <= drawn_.columns;
    const int content_rows = fits ? drawn_.rows : drawn_.rows - 1;
    const int cursor_column = std::min(column_, page_.size.columns - 1);
    int top = 0;
    int left = 0;
    if (!fits) {
        // With 24 rows drawn, 23 are for content; a cursor on row 30 gives top 8, so rows 8 to 30
        // show and the cursor sits on the last of them.
        if (row_ >= content_rows) top = row_ - content_rows + 1;
        if (cursor_column >= drawn_.columns) left = cursor_column - drawn_.columns + 1;
    }
    View view;
    view.grid = Grid(drawn_, Cell{' ', static_cast<std::uint16_t>(clear_attribute_), Cell::whole});
    for (int r = 0; r < content_rows && top + r < page_.size.rows; ++r) {
        for (int c = 0; c < drawn_.columns && left + c < page_.size.columns; ++c)
            view.grid.at(r, c) = page_.at(top + r, left + c);
        // Half a glyph at either edge of the window cannot be shown.
        Cell& first = view.grid.at(r, 0);
        if (first.part == Cell::wide_right) first = {' ', first.attribute};
        Cell& last = view.grid.at(r, drawn_.columns - 1);
        if (last.part == Cell::wide_left) last = {' ', last.attribute};
    }
    if (!fits) {
        const int note_row = drawn_.rows - 1;
        for (int c = 0; c < drawn_.columns; ++c) view.grid.at(note_row, c) = {' ', 7 | REVERSE_VIDEO};
        put_text(view.grid, note_row, 0, window_too_small_note(need), 7 | REVERSE_VIDEO, columns_);
    }
    // When the note takes the only row of a window, content_rows is 0 and row_ - top is -1, so the
    // clamp puts the cursor on row 0.
    view.cursor_row = std::clamp(row_ - top, 0, std::max(0, content_rows - 1));
    view.cursor_column = std::clamp(cursor_column - left, 0, drawn_.columns - 1);
    view.cursor_visible = cursor_visible_;
    return view;
}

std::string window_too_small_note(ScreenSize needed) {
    // Columns come first: 25 rows and 80 columns read as 80×25.
    return "窗口太小:请把窗口放大到至少 " + std::to_string(needed.columns) + "×" + std::to_string(needed.rows);
}

}  // namespace qbx::platform
