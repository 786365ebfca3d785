/*
 * Checks which cells are handed to a Windows console after the screen has changed. Text,
 * attributes and clears go into a ConsoleScreen, and take() returns a frame: a rectangle, its
 * cells row by row, the cursor and the current attribute. Each take() is measured against the one
 * before, so tests take once to set the starting point, make a change and take again. The first
 * frame, and one after an echoed line or a resize, covers the whole window.
 */
#include "platform/windows/console_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qbx::platform {
namespace {

// All four bounds are inclusive: {2, 0, 2, 0} is a single cell, and a window of 25 by 80 is {0, 0,
// 24, 79}.
struct Rectangle {
    int top, left, bottom, right;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};
Rectangle rectangle_of(const ConsoleFrame& frame) { return {frame.top, frame.left, frame.bottom, frame.right}; }

// Starts with a clear, so a second call draws the same screen again. It leaves the cursor at row
// 2, column 0 in attribute 7, which the changes in the cases build on.
void menu(ConsoleScreen& screen) {
    screen.clear_screen();
    screen.set_attribute(14);
    screen.write("新");
    screen.set_attribute(7);
    screen.write("·奇葩\n");
    screen.write("请选择想要游玩的章节:\n");
}

// One call writes what changed: the rectangle round every changed cell.
TEST(ConsoleScreen, WritesTheRectangleOfWhatChanged) {
    // In the last case 新 changes only its colour, at row 0, columns 0 and 1, and the X lands at
    // row 4, column 3. The rectangle round both has 5 × 4 = 20 cells, unchanged ones included.
    struct Case {
        const char* what;
        void (*change)(ConsoleScreen&);
        Rectangle written;  // bottom -1: nothing
    } cases[] = {
        {"the same screen again", menu, {0, 0, -1, -1}},
        {"one more cell", [](ConsoleScreen& s) { s.write("A"); }, {2, 0, 2, 0}},
        {"a glyph goes with both halves", [](ConsoleScreen& s) { s.write("好"); }, {2, 0, 2, 1}},
        {"two places: one rectangle round both",
         [](ConsoleScreen& s) {
             s.clear_screen();
             s.set_attribute(12);
             s.write("新");
             s.set_attribute(7);
             s.write("·奇葩\n请选择想要游玩的章节:\n\n\n   X");
         },
         {0, 0, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleScreen screen({25, 80});
        menu(screen);
        ConsoleFrame first = *screen.take();
        EXPECT_EQ(rectangle_of(first), (Rectangle{0, 0, 24, 79}));
        EXPECT_EQ(first.cells.size(), 25u * 80u);
        c.change(screen);
        // An unchanged screen still gives a frame, with a bottom of -1 and no cells.
        ConsoleFrame frame = *screen.take();
        EXPECT_EQ(rectangle_of(frame), c.written);
        EXPECT_EQ(frame.cells.size(), frame.bottom < 0 ? 0u
                                                       : static_cast<std::size_t>((frame.bottom - frame.top + 1) *
                                                                                  (frame.right - frame.left + 1)));
    }
}

TEST(ConsoleScreen, CellsCarryTheConsolesAttributes) {
    ConsoleScreen screen({2, 40});
    screen.set_attribute(14);
    screen.write("新\nA\nB");  // three rows in a window of two: the note below the cursor's row
    ConsoleFrame frame = *screen.take();
    ASSERT_EQ(frame.cells.size(), 80u);
    // Only one row is left above the note, so it shows the cursor's row, B. Index 40 is the start
    // of the second row.
    EXPECT_EQ(frame.cells[0], (ConsoleCell{'B', 14}));
    // The note in reverse video: the console's colours swapped.
    EXPECT_EQ(frame.cells[40], (ConsoleCell{0xB4B0, 0x70 | LEADING_BYTE}));  // 窗
    EXPECT_EQ(frame.cells[41], (ConsoleCell{0xB4B0, 0x70 | TRAILING_BYTE}));
    EXPECT_EQ(frame.cursor_row, 0);
    EXPECT_EQ(frame.cursor_column, 1);
    // The frame carries the attribute the game last set, not the note's.
    EXPECT_EQ(frame.attribute, 14);
}

// A wall row and a floor row of a maze: what follows each glyph stands in
// the same column either way.
TEST(ConsoleScreen, AWideGlyphFillsItsTwoCellsAsTheConsoleDrawsThem) {
    const std::uint16_t WALL = 0xC7BD;  // 墙
    // The floor's spaces are written in attribute 10 too, so the second half of a wall glyph under
    // glyph_then_blank equals a floor cell.
    const ConsoleCell blank{' ', 10};
    struct Case {
        const char* console;
        WideGlyphCells wide;
        ConsoleCell left, right;
    } cases[] = {
        {"Windows: the glyph in both halves, flagged",
         WideGlyphCells::flagged_halves,
         {WALL, 10 | LEADING_BYTE},
         {WALL, 10 | TRAILING_BYTE}},
        {"Wine: the glyph, then a blank", WideGlyphCells::glyph_then_blank, {WALL, 10}, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        ConsoleScreen screen({3, 8}, double_width, c.wide);
        screen.set_attribute(10);
        screen.write("墙墙墙\n墙  墙");
        std::optional<ConsoleFrame> frame = screen.take();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->cells.size(), 24u);
        const std::vector<ConsoleCell> walls = {c.left, c.right, c.left, c.right, c.left, c.right};
        const std::vector<ConsoleCell> floor = {c.left, c.right, blank, blank, c.left, c.right};
        EXPECT_EQ(std::vector<ConsoleCell>(frame->cells.begin(), frame->cells.begin() + 6), walls);
        // The second row starts at index 8, the window's width. Its last wall glyph stands at
        // columns 4 and 5, as in the row above.
        EXPECT_EQ(std::vector<ConsoleCell>(frame->cells.begin() + 8, frame->cells.begin() + 14), floor);
    }
}

TEST(ConsoleScreen, AnEchoedLineOrAResizeWritesTheWholeWindowAgain) {
    ConsoleScreen screen({25, 80});
    menu(screen);
    // This frame is dropped on purpose: without it the next one would cover the whole window just
    // for being the first.
    screen.take();
    screen.echoed("Q0000");
    ConsoleFrame echoed = *screen.take();
    EXPECT_EQ(rectangle_of(echoed), (Rectangle{0, 0, 24, 79}));
    EXPECT_EQ(echoed.cells[2 * 80], (ConsoleCell{'Q', 7}));
    // The menu left the cursor on row 2, so the echoed line ends with a move to the next row.
    EXPECT_EQ(echoed.cursor_row, 3);
    screen.resize({10, 30});
    EXPECT_EQ(rectangle_of(*screen.take()), (Rectangle{0, 0, 9, 29}));
}

}  // namespace
}  // namespace qbx::platform
