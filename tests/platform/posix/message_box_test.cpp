/*
 * Checks a message box in its two stages: layout_message_box() wraps the text and centres the box
 * on a screen given as rows and columns, then draw_message_box() turns that layout into cursor
 * moves, colours and encoded text. Captions and texts go in as GBK, and the drawing is compared as
 * UTF-8.
 */
#include "platform/posix/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace qbx::platform {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string CAPTION = "敬请期待";
const std::string TEXT = "该功能暂未实现,敬请期待!";  // 24 columns

TEST(MessageBox, SitsInTheMiddleOfTheScreen) {
    BoxLayout box = layout_message_box(CAPTION, TEXT, {24, 80});
    ASSERT_EQ(box.lines, std::vector<std::string>{TEXT});
    // The frame adds 7 + 3 columns to the text, 34 in all. Positions count from 1, so left is 1 +
    // (80 - 34) / 2 = 24.
    EXPECT_EQ(box.width, 7 + 24 + 3);
    EXPECT_EQ(box.left, 1 + (80 - box.width) / 2);
    EXPECT_EQ(box.top, 1 + (24 - box.height()) / 2);
}

TEST(MessageBox, LongTextWrapsBetweenGlyphsToFitANarrowScreen) {
    // The \n breaks the line by itself: OK gets its own row although the 9 columns before it leave
    // room.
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

TEST(MessageBox, DrawsCaptionTextAndButtonInTheTerminalsEncoding) {
    TerminalEncoding encoding("UTF-8");
    BoxLayout box = layout_message_box(CAPTION, TEXT, {24, 80});
    std::string drawn = draw_message_box(CAPTION, box, encoding);
    auto at = [&](int row, int column) {
        return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    };
    const int bottom = box.top + box.height() - 1;
    // Position, colours and caption are sought as one string, so nothing may be sent between them.
    EXPECT_NE(drawn.find(at(box.top, box.left + 2) + "\x1b[0;1;97;44m" + utf8(u8"敬请期待")), std::string::npos);
    EXPECT_NE(drawn.find(utf8(u8"该功能暂未实现,敬请期待!")), std::string::npos);
    // The button is 8 columns wide and sits one row above the bottom: in a box of 34 it starts (34
    // - 8) / 2 = 13 columns from the left edge.
    EXPECT_NE(drawn.find(at(bottom - 1, box.left + (box.width - 8) / 2)), std::string::npos);
    EXPECT_NE(drawn.find(utf8(u8"[ 确定 ]")), std::string::npos);
    // Every row of the box is painted over, the bottom one included.
    EXPECT_NE(drawn.find(at(bottom, box.left) + "\x1b[0;30;47m" + std::string(box.width, ' ')), std::string::npos);
}

}  // namespace
}  // namespace qbx::platform
