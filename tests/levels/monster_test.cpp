/*
 * Checks the monsters' moves and the player's shot against them. tear_towards changes the maze as
 * it goes, so its cases compare the cells as well as the landing place, while chase and hop are
 * checked by the position they return. The shot is read from held keys, so those cases script a
 * key and wait for it first.
 */
#include "levels/monster.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class MonsterTest : public GameTest {};

constexpr int MARK = 5;
// Solid throughout, so a 0 afterwards can only be a cell the monster tore open.
constexpr int SOLID[5][5] = {
    {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
};

// Flattens the rows into one list, the layout of maze.cells, so that the two compare directly.
std::vector<int> row_major(std::initializer_list<std::initializer_list<int>> rows) {
    std::vector<int> cells;
    for (auto row : rows) cells.insert(cells.end(), row);
    return cells;
}

TEST_F(MonsterTest, TearsTwoCellsTowardThePlayerAndStaysInTheGrid) {
    // The row difference is settled before the column, and an equal position counts as right. The
    // cell left and the cell crossed become 0 and the landing cell gets MARK. A step that would
    // leave the grid is turned round: from {1, 3} right would be column 5, so the monster goes to
    // {1, 1} and clears columns 3 and 2.
    struct Case {
        const char* name;
        Position monster;
        Position player;
        Position landing;
        std::vector<int> cells;
        // clang-format off
    } cases[] = {
        {"up first, through the walls", {4, 2}, {0, 0}, {2, 2},
         row_major({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 5, 1, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 1, 1}})},
        {"down", {0, 4}, {3, 0}, {2, 4},
         row_major({{1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 1, 5}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}})},
        {"left along the player's row", {2, 4}, {2, 0}, {2, 2},
         row_major({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 5, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}})},
        {"on the player's cell it goes right", {2, 0}, {2, 0}, {2, 2},
         row_major({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 5, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}})},
        {"right past the last column: two cells left instead", {1, 3}, {1, 3}, {1, 1},
         row_major({{1, 1, 1, 1, 1}, {1, 5, 0, 0, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}})},
        {"left past the first column: two cells right instead", {3, 1}, {3, 0}, {3, 3},
         row_major({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 0, 0, 5, 1}, {1, 1, 1, 1, 1}})},
        {"up past the top row: two rows down instead", {1, 1}, {0, 4}, {3, 1},
         row_major({{1, 1, 1, 1, 1}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 1}, {1, 5, 1, 1, 1}, {1, 1, 1, 1, 1}})},
        {"down past the bottom row: two rows up instead", {3, 3}, {4, 0}, {1, 3},
         row_major({{1, 1, 1, 1, 1}, {1, 1, 1, 5, 1}, {1, 1, 1, 0, 1}, {1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}})},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because tearing alters the cells. The target is the maze's own
        // player.
        Maze maze = make_maze(SOLID, {}, {0, 4, 0, 4}, c.player);
        EXPECT_EQ(tear_towards(maze, c.monster, MARK), c.landing);
        EXPECT_EQ(maze.cells, c.cells);
    }
}

TEST_F(MonsterTest, AMonsterOutOfPlayChasesFromFarAway) {
    // Near the limits of a 32-bit int the distance itself does not fit: 1 - (-2147483647) is
    // 2147483648. The step must still come out as two cells toward the player, row first and then
    // column.
    constexpr Spot FAR{-2147483647, 2147483647};
    EXPECT_EQ(chase(FAR, {1, 1}), (Spot{-2147483645, 2147483647}));
    EXPECT_EQ(chase({1, 2147483647}, {1, 1}), (Spot{1, 2147483645}));
}

TEST_F(MonsterTest, TheShotHitsInLineAtMostTwoCellsAhead) {
    constexpr Position ME{5, 5};
    // Ctrl must be held with a direction, and the player's own cell is no hit. With two directions
    // held, the target may lie along the second, as in the last case.
    struct Case {
        const char* keys;
        Position target;
        bool hit;
    } cases[] = {
        {"ctrl d", {5, 7}, true},  {"ctrl d", {5, 6}, true},  {"ctrl d", {5, 8}, false}, {"ctrl d", {5, 3}, false},
        {"ctrl d", {6, 6}, false}, {"ctrl a", {5, 3}, true},  {"ctrl s", {7, 5}, true},  {"ctrl s", {3, 5}, false},
        {"ctrl w", {3, 5}, true},  {"ctrl w", {5, 5}, false}, {"d", {5, 6}, false},      {"ctrl d s", {7, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.target.row) + "," + std::to_string(c.target.col));
        script(std::string("key ") + c.keys + "\n");
        wait_for_key(console());
        EXPECT_EQ(shot_hits(console(), ME, c.target), c.hit);
    }
}

TEST_F(MonsterTest, HopsDiagonallyTowardThePlayerAndStaysInTheGrid) {
    constexpr int GRID[15][15] = {};
    // The bounds end at row 9, but hop turns back at the edge of the 15 by 15 grid: from row 14 it
    // lands in row 12.
    Maze maze = make_maze(GRID, {}, {1, 9, 1, 14}, {1, 1});
    struct Case {
        const char* name;
        Position monster;
        Position player;
        Position landed;
    } cases[] = {
        {"up and left", {6, 9}, {1, 1}, {4, 7}},
        {"down and right", {6, 9}, {8, 12}, {8, 11}},
        {"a tie goes down and right", {6, 9}, {6, 9}, {8, 11}},
        {"past the last column it hops back", {4, 13}, {1, 13}, {2, 11}},
        {"past the last row it hops back", {14, 3}, {14, 1}, {12, 1}},
        {"before the first column", {4, 1}, {8, -1}, {6, 3}},
        {"before the first row", {0, 5}, {-1, 9}, {2, 7}},
        {"out of the corner", {14, 13}, {14, 14}, {12, 11}},
    };
    // Row and column each move by two and turn back separately. From {4, 13} with the player at
    // {1, 13}, the row goes up to 2, while the tied column would reach 15 and goes back to 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hop(maze, c.monster, c.player), c.landed);
    }
}

}  // namespace
}  // namespace qbx::test
