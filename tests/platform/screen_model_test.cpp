/*
 * Checks the model of a console screen, which takes GBK bytes, attributes and clears and turns
 * them into a page of cells. The page is what the game has drawn, and the view is the part of it
 * that a window of a given size shows, with a note when the window is too small. Cases are lists
 * of steps played into a model, after which the page or view is read back as text rows and its
 * wide glyphs are checked for missing halves. Resizing changes the view but must not lose what was
 * drawn, so several tests shrink a window or compare two models step by step.
 */
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace qbx::platform {
namespace {

using test::utf8;

// What a grid shows, a string a row with its trailing blanks cut.
std::vector<std::string> rows_of(const Grid& grid) {
    std::vector<std::string> rows;
    for (int r = 0; r < grid.size.rows; ++r) {
        std::string row;
        for (int c = 0; c < grid.size.columns; ++c) {
            const Cell& cell = grid.at(r, c);
            // The left half already holds the whole glyph code, so adding the right half would put
            // a stray blank after each wide glyph.
            if (cell.part == Cell::wide_right) continue;
            // A code above 0xFF is two GBK bytes, high byte first: 0xC4E3 gives C4 E3, which is 你.
            if (cell.glyph > 0xFF) row += static_cast<char>(cell.glyph >> 8);
            row += static_cast<char>(cell.glyph & 0xFF);
        }
        // In a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(utf8(row));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    // Empty rows at the end are gone by now, so a blank grid compares equal to {}, while empty
    // rows between others stay.
    return rows;
}

// Expected rows go through the same conversion as those of rows_of, so that both sides of a
// comparison, and a failure message, are UTF-8.
std::vector<std::string> utf8_rows(std::vector<std::string> gbk) {
    for (auto& row : gbk) row = utf8(row);
    return gbk;
}

// A wide glyph's halves always stand together.
void expect_whole_glyphs(const Grid& grid) {
    // Both directions are checked, as a left half without its right and a right half without its
    // left are separate faults. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    for (int r = 0; r < grid.size.rows; ++r)
        for (int c = 0; c < grid.size.columns; ++c) {
            Cell::Part part = grid.at(r, c).part;
            bool right_follows = c + 1 < grid.size.columns && grid.at(r, c + 1).part == Cell::wide_right;
            bool left_before = c > 0 && grid.at(r, c - 1).part == Cell::wide_left;
            if (part == Cell::wide_left) {
                ASSERT_TRUE(right_follows) << r << "," << c;
            }
            if (part == Cell::wide_right) {
                ASSERT_TRUE(left_before) << r << "," << c;
            }
        }
}

// The writes of a case: text, or an attribute (a number), or a clear ("cls").
struct Step {
    std::string text;
    // -1 marks a text step and -2 a clear; from 0 up it is the attribute to set, and the text is
    // then ignored.
    int attribute = -1;
};
const Step CLS{"", -2};

void run(ScreenModel& model, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.attribute == -2)
            model.clear();
        else if (step.attribute >= 0)
            model.set_attribute(step.attribute);
        else
            model.write(step.text);
    }
}

// The cursor may stand one past the last column: ABC in a width of 3 leaves it at column 3, and
// only the next glyph wraps. That is why ABC, a line feed and D fill two rows and not three.
// Control bytes show as a caret and a character, so the escape sequence takes 2 + 7 + 2 = 11
// columns.
TEST(ScreenModel, WritesWrapsAndScrollsAsAConsole) {
    struct Case {
        const char* what;
        ScreenSize page;
        std::vector<Step> steps;
        std::vector<std::string> rows;
        int cursor_row, cursor_column;
    } cases[] = {
        {"lines", {4, 5}, {{"AB\nC"}}, {"AB", "C"}, 1, 1},
        {"wrap at the width", {4, 3}, {{"ABCDE"}}, {"ABC", "DE"}, 1, 2},
        {"a full line then a line feed: no empty line", {4, 3}, {{"ABC\nD"}}, {"ABC", "D"}, 1, 1},
        {"a full line waits at its end", {4, 3}, {{"ABC"}}, {"ABC"}, 0, 3},
        {"a wide glyph with no room for both halves", {4, 3}, {{"AB你"}}, {"AB", "你"}, 1, 2},
        {"a wide glyph fills the row exactly", {4, 4}, {{"AB你C"}}, {"AB你", "C"}, 1, 1},
        {"scrolls at the bottom", {2, 3}, {{"1\n2\n3"}}, {"2", "3"}, 1, 1},
        {"scrolls when a wrap passes the bottom", {2, 2}, {{"ABCDE"}}, {"CD", "E"}, 1, 1},
        {"a glyph split over two writes", {2, 4}, {{"\xC4"}, {"\xE3"}}, {"你"}, 0, 2},
        {"a lead byte cut off by text is dropped", {2, 4}, {{"\xC4"}, {"!"}}, {"!"}, 0, 1},
        {"a lead byte cut off by a colour is dropped", {2, 4}, {{"\xC4"}, {"", 12}, {"\xE3"}}, {}, 0, 0},
        {"typed escape sequences are only text", {2, 12}, {{"\x1b[?1049l\x7f"}}, {"^[[?1049l^?"}, 0, 11},
        {"bytes that are no glyph", {2, 4}, {{"\x80\xFF"}}, {"??"}, 0, 2},
        {"tab stops every 8 columns", {2, 20}, {{"A\tB"}}, {"A       B"}, 0, 9},
        {"clear", {3, 5}, {{"AB\nCD"}, CLS, {"E"}}, {"E"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is passed a second time as the least page; without it the page could be larger
        // than the window and these short texts would neither wrap nor scroll.
        ScreenModel model(c.page, double_width, c.page);
        run(model, c.steps);
        EXPECT_EQ(rows_of(model.page()), utf8_rows(c.rows));
        EXPECT_EQ(model.cursor_row(), c.cursor_row);
        EXPECT_EQ(model.cursor_column(), c.cursor_column);
        expect_whole_glyphs(model.page());
    }
}

TEST(ScreenModel, CellsKeepTheirAttributeAndAClearFillsWithTheCurrentOne) {
    ScreenModel model({3, 6}, double_width, {3, 6});
    run(model, {{"", 12}, {"你"}, {"", 7}, {"A"}});
    // The left half carries the glyph and the right half a blank, both in the attribute the glyph
    // was written in.
    EXPECT_EQ(model.page().at(0, 0), (Cell{0xC4E3, 12, Cell::wide_left}));
    EXPECT_EQ(model.page().at(0, 1), (Cell{' ', 12, Cell::wide_right}));
    EXPECT_EQ(model.page().at(0, 2), (Cell{'A', 7, Cell::whole}));
    run(model, {{"", 0x1F}, CLS});
    EXPECT_EQ(model.page().at(2, 5), (Cell{' ', 0x1F, Cell::whole}));
    // After a clear one cell is still needed, the one under the cursor.
    EXPECT_EQ(model.needed(), (ScreenSize{1, 1}));
}

// The page holds only the rows the cursor has reached until the whole page
// is asked for: the window shows the same as with the whole page, rows not
// reached in the last clear's attribute, through resizes and scrolls.
TEST(ScreenModel, RowsNotReachedYetShowAsTheWholePageWould) {
    ScreenModel reached({4, 6}, double_width, {6, 6});
    ScreenModel whole({4, 6}, double_width, {6, 6});
    // Called for its effect: it has the whole page filled in before the first step, which gives
    // the model to compare with.
    whole.page();
    // The first step clears in 0x1F and then writes in 7, so rows filled in later with the current
    // attribute, not the clear's, would differ between the two models.
    const std::vector<std::vector<Step>> steps = {
        {{"", 0x1F}, CLS, {"", 7}, {"A\nB"}}, {{"\n\n"}}, {{"", 0x2E}, CLS, {"C"}}, {{"\n\n\n\n\n\n\nD"}}, {{"E\n"}},
    };
    const ScreenSize windows[] = {{4, 6}, {8, 6}, {3, 4}, {9, 9}, {2, 6}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (ScreenModel* model : {&reached, &whole}) {
            run(*model, steps[i]);
            model->resize(windows[i]);
        }
        SCOPED_TRACE(i);
        const View a = reached.view(), b = whole.view();
        EXPECT_EQ(a.grid.size, b.grid.size);
        EXPECT_EQ(a.grid.cells, b.grid.cells);
        EXPECT_EQ(a.cursor_row, b.cursor_row);
        EXPECT_EQ(a.cursor_column, b.cursor_column);
    }
    // The reached model is asked for its page only here, since asking earlier would fill in its
    // rows and end the difference under test.
    EXPECT_EQ(reached.page().cells, whole.page().cells);
}

TEST(ScreenModel, AClearFollowedByTheSameScreenShowsTheSame) {
    // The steps end in attribute 7, which a new model also starts with. Otherwise the clear would
    // fill the blank cells with another attribute and the two views would differ.
    const std::vector<Step> screen = {{"", 14}, {"新"}, {"", 7}, {"·\n"}, {"", 12}, {"第一章节\n\n"}, {"", 7}};
    ScreenModel model({24, 80});
    run(model, screen);
    View before = model.view();
    run(model, {CLS});
    run(model, screen);
    View after = model.view();
    EXPECT_EQ(after.grid.cells, before.grid.cells);
    EXPECT_EQ(after.cursor_row, before.cursor_row);
    EXPECT_EQ(after.cursor_column, before.cursor_column);
}

TEST(ScreenModel, NarrowGlyphsTakeTheColumnsTheConsoleGivesThem) {
    // 0xA1A4 is the middle dot. It is still two bytes but takes one column here, so the cursor
    // ends at 2 + 1 + 2 = 5.
    ScreenModel model({2, 10}, [](std::uint16_t glyph) { return glyph == 0xA1A4 ? 1 : 2; }, {2, 10});
    model.write("新·奇");
    EXPECT_EQ(rows_of(model.page()), utf8_rows({"新·奇"}));
    EXPECT_EQ(model.cursor_column(), 5);
}

TEST(ScreenModel, TheWindowShowsThePartWithTheCursorAndAsksForMoreRoom) {
    struct Case {
        const char* what;
        ScreenSize window;
        std::string text;
        std::vector<std::string> rows;
        int cursor_row, cursor_column;
    } cases[] = {
        {"fits", {3, 10}, "AB\nC", {"AB", "C"}, 1, 1},
        {"too few rows", {3, 40}, "1\n2\n3\n4\n5", {"4", "5", "窗口太小:请把窗口放大到至少 2×5"}, 1, 1},
        {"too few columns", {3, 6}, "ABCDEFGH", {"DEFGH", "", "窗口太"}, 0, 5},
        {"half a glyph at the window's edge", {2, 5}, "ABC你好D", {" 好D", "窗口"}, 0, 4},
        {"one row: only the note", {1, 40}, "A\nB", {"窗口太小:请把窗口放大到至少 2×2"}, 0, 1},
        {"one cell", {1, 1}, "AB", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenModel model(c.window);
        model.write(c.text);
        View view = model.view();
        EXPECT_EQ(view.grid.size, c.window);
        EXPECT_EQ(rows_of(view.grid), utf8_rows(c.rows));
        EXPECT_EQ(view.cursor_row, c.cursor_row);
        EXPECT_EQ(view.cursor_column, c.cursor_column);
        expect_whole_glyphs(view.grid);
        if (view.grid.size.rows < model.needed().rows) {
            EXPECT_EQ(view.grid.at(c.window.rows - 1, 0).attribute, 7 | REVERSE_VIDEO);
        }
    }
}

TEST(ScreenModel, AResizeKeepsTheScreenForWhenTheWindowGrowsAgain) {
    ScreenModel model({24, 100});
    model.write(std::string(90, 'x') + "\n你好\n");
    View whole = model.view();
    // The sizes follow one another without going back to the full window, so anything a small size
    // cut from the page would be missing at the end.
    for (ScreenSize small : {ScreenSize{1, 1}, ScreenSize{2, 3}, ScreenSize{24, 40}, ScreenSize{3, 100}}) {
        SCOPED_TRACE(std::to_string(small.rows) + "x" + std::to_string(small.columns));
        model.resize(small);
        EXPECT_EQ(model.view().grid.size, small);
        expect_whole_glyphs(model.view().grid);
        // 90 columns for the row of x, and three rows because the last line feed puts the cursor
        // on a third. The window's size plays no part.
        EXPECT_EQ(model.needed(), (ScreenSize{3, 90}));
    }
    model.resize({24, 100});
    EXPECT_EQ(model.view().grid.cells, whole.grid.cells);
}

// A window of any size, at the start or by a resize in the middle of a
// screen: the game draws in as much of it as MOST_WINDOW, its screen at the
// top left, and the model holds no more than that.
TEST(ScreenModel, AHugeWindowIsUsedUpToTheMostTheGameDraws) {
    const ScreenSize most = ScreenModel::MOST_WINDOW;
    const ScreenSize least = ScreenModel::LEAST_PAGE;
    const struct {
        ScreenSize window;
        ScreenSize drawn;
    } cases[] = {
        {{65535, 65535}, most},
        {{10000, 10000}, most},
        {{most.rows + 1, 80}, {most.rows, 80}},
        {{24, most.columns + 1}, {24, most.columns}},
        {most, most},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.rows) + "x" + std::to_string(c.window.columns));
        ScreenModel at_start(c.window);
        at_start.write("qbx\nmenu");
        ScreenModel resized({24, 80});
        resized.write("qbx\nmenu");
        resized.resize(c.window);
        for (const ScreenModel* model : {&at_start, &resized}) {
            const View view = model->view();
            // The model reports the window's true size even where the view is held to the most it
            // draws.
            EXPECT_EQ(model->window(), c.window);
            EXPECT_EQ(view.grid.size, c.drawn);
            EXPECT_EQ(rows_of(view.grid), (std::vector<std::string>{"qbx", "menu"}));
            EXPECT_EQ(view.cursor_row, 1);
            EXPECT_EQ(view.cursor_column, 4);
            // The larger of the two limits, as the page may be bigger than the window when the
            // window is small.
            EXPECT_LE(model->page().size.rows, std::max(most.rows, least.rows));
            EXPECT_LE(model->page().size.columns, std::max(most.columns, least.columns));
        }
    }
}

// Any size, any text, any order of writes and resizes: the glyphs stay whole
// and the window shows what it is asked to.
TEST(ScreenModel, NoSizeBreaksTheModel) {
    const std::string texts[] = {"你好世界\n", "ABCDEFG", "\x1b[2J\t\x01", "\xC4", "\n\n\n\n\n\n"};
    // The fixed seed makes a failure repeatable. It is not reset between sizes, so each size gets
    // its own order of steps.
    unsigned seed = 7;
    // Unsigned overflow wraps, as the generator needs, and the division drops the low bits, which
    // repeat soonest. From seed 7 the first draw is 52332, so next(5) gives 2.
    auto next = [&seed](unsigned range) { return (seed = seed * 1103515245 + 12345) / 65536 % range; };
    for (int rows = 1; rows <= 4; ++rows)
        for (int columns = 1; columns <= 5; ++columns) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
            ScreenModel model({rows, columns}, double_width, {rows, columns});
            for (int i = 0; i < 40; ++i) {
                if (next(5) == 0) model.resize({1 + static_cast<int>(next(4)), 1 + static_cast<int>(next(5))});
                if (next(9) == 0) model.clear();
                // The lone lead byte may be followed by any of the texts, or by a clear or resize,
                // while it still waits for its second byte.
                model.write(texts[next(5)]);
                View view = model.view();
                ASSERT_EQ(view.grid.size, model.window());
                ASSERT_LT(view.cursor_row, view.grid.size.rows);
                // Strictly less: the model's own cursor may wait one past the last column, but the
                // view's must lie on a cell.
                ASSERT_LT(view.cursor_column, view.grid.size.columns);
                expect_whole_glyphs(view.grid);
                expect_whole_glyphs(model.page());
            }
        }
}

}  // namespace
}  // namespace qbx::platform
