/*
 * Draws one small maze with draw_in_the_dark and compares the whole coloured picture, from a tight
 * radius to one far wider than the grid. LAYOUT and CELLS stay the same for the cases; the
 * player's place, the radius and the look of the seen cells change.
 */
#include "levels/darkness.h"

#include "console/console.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class DarknessTest : public GameTest {};

constexpr Symbol LEGEND[] = {{' ', FLOOR}, {'#', WALL}, {'D', 2}};
constexpr char MAP[4][5 + 1] = {
    "#####",
    "#  D#",
    "# # #",
    "#####",
};
constexpr auto LAYOUT = read_map(MAP, LEGEND);
constexpr CellKind CELLS[] = {
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {2, "门", BRIGHT_BLUE},
};

TEST_F(DarknessTest, OnlyTheSquareAroundThePlayerIsSeen) {
    struct Case {
        const char* name;
        Position player;
        int radius;
        LookFn lit;
        const char* shown;
        // clang-format off
    } cases[] = {
        {"radius 1 in the corner, cut to the grid", {1, 1}, 1, {},
         "{10}墙墙墙{8}????\n{10}墙{7}我  {8}????\n{10}墙  墙{8}????\n{8}??????????\n"},
        {"a wide radius shows the whole grid", {2, 3}, 100, {},
         "{10}墙墙墙墙墙\n{10}墙    {9}门{10}墙\n{10}墙  墙{7}我{10}墙\n{10}墙墙墙墙墙\n"},
        {"the level's own look for seen cells", {1, 3}, 1,
         [](Position) { return Look{"刺", GREY}; }, "{8}????刺刺刺\n{8}????刺{7}我{8}刺\n{8}????刺刺刺\n{8}??????????\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Maze maze = make_maze(LAYOUT, CELLS, {1, 2, 1, 3}, c.player);
        script("");
        draw_in_the_dark(console(), maze, c.radius, c.lit);
        EXPECT_GBK_EQ(colors(), c.shown);
    }
}

}  // namespace
}  // namespace qbx::test
