/*
 * Checks a message box in two stages: layout_message_box picks the lines, size and position for a
 * screen, and draw_message_box paints that result into a Grid. Layout positions count from 1 and
 * grid cells from 0, so the drawing test subtracts one before it reads a cell. The last test runs
 * both stages for tiny windows.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

const std::string CAPTION = "敬请期待";
const std::string TEXT = "该功能暂未实现,敬请期待!";  // 24 columns

TEST(MessageBox, SitsInTheMiddleOfTheScreen) {
    BoxLayout box = layout_message_box(CAPTION, TEXT, {24, 80});
    ASSERT_EQ(box.lines, std::vector<std::string>{TEXT});
    // Seven columns go left of the text and three right of it: 34 in all, so on 80 columns the box
    // starts at 1 + 46 / 2 = 24.
    EXPECT_EQ(box.width, 7 + 24 + 3);
    EXPECT_EQ(box.left, 1 + (80 - box.width) / 2);
    EXPECT_EQ(box.top, 1 + (24 - box.height()) / 2);
}

TEST(MessageBox, LongTextWrapsBetweenGlyphsToFitANarrowScreen) {
    BoxLayout box = layout_message_box(CAPTION, TEXT + "\nOK", {10, 26});
    EXPECT_LE(box.width, 26);
    std::string joined;
    for (const std::string& line : box.lines) {
        EXPECT_LE(gbk_columns(line), 26 - 7 - 3);
        joined += line + "|";
    }
    // 16 columns of room: the glyph that would take the 16th and 17th moves on.
    EXPECT_EQ(joined, "该功能暂未实现,|敬请期待!|OK|");
}

TEST(MessageBox, DrawsCaptionTextAndButtonOverTheScreen) {
    BoxLayout box = layout_message_box(CAPTION, TEXT, {24, 80});
    Grid screen({24, 80});
    draw_message_box(screen, CAPTION, box, double_width);
    const int top = box.top - 1;
    const int left = box.left - 1;
    const int bottom = top + box.height() - 1;
    auto glyph_at = [&](int row, int column) { return screen.at(row, column).glyph; };
    EXPECT_EQ(glyph_at(top, left + 2), 0xBEB4);  // 敬
    EXPECT_EQ(screen.at(top, left + 2).attribute, 0x1F);
    EXPECT_EQ(glyph_at(top + 2, left + 7), 0xB8C3);  // 该
    EXPECT_EQ(screen.at(top + 2, left + 7).attribute, 0x70);
    // The button is eight columns wide and centred: (34 - 8) / 2 puts its bracket 13 columns into
    // the box.
    EXPECT_EQ(glyph_at(bottom - 1, left + (box.width - 8) / 2), '[');
    // Every cell of the box is painted over, the bottom row included, and
    // nothing beside it.
    for (int column = left; column < left + box.width; ++column)
        EXPECT_EQ(screen.at(bottom, column).attribute, 0x70) << column;
    EXPECT_EQ(screen.at(bottom, left + box.width).attribute, 7);
    EXPECT_EQ(screen.at(bottom + 1, left).attribute, 7);
}

TEST(MessageBox, IsCutToAWindowSmallerThanItself) {
    for (ScreenSize size : {ScreenSize{1, 1}, ScreenSize{3, 8}, ScreenSize{6, 30}}) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns));
        Grid screen(size);
        // Drawing has to clip what the grid cannot hold, and the caption bar's colour must still
        // reach the top left cell.
        draw_message_box(screen, CAPTION, layout_message_box(CAPTION, TEXT, size), double_width);
        EXPECT_EQ(screen.at(0, 0).attribute, 0x1F);
    }
}

}  // namespace
}  // namespace qbx::platform
