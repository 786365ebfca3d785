/*
 * Checks how held keys move the player through a maze and how a maze is drawn. A small map is
 * turned into cell codes by read_map, and CELLS gives the wall and the door a glyph, a colour and
 * a rule for blocking. A case holds its keys, builds a new maze and compares where the player ends
 * up.
 */
#include "levels/maze.h"

#include <span>

#include "console/console.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class MazeTest : public GameTest {};

constexpr int LOW_DOOR = 3;  // refuses only a step down into it

constexpr Symbol LEGEND[] = {{' ', FLOOR}, {'#', WALL}, {'d', LOW_DOOR}};
// clang-format off
constexpr char MAP[5][5 + 1] = {
    // 01234
      "#  ##",  // 0  floor, but outside the row bounds
      "#   #",  // 1
      "#  ##",  // 2
      "#d  #",  // 3
      "#####",  // 4
};
// clang-format on
constexpr auto LAYOUT = read_map(MAP, LEGEND);
constexpr CellKind CELLS[] = {
    {WALL, "墙", BRIGHT_GREEN, Blocks::always},
    {LOW_DOOR, "门", BRIGHT_BLUE, Blocks::downward},
};
// Rows 1 to 3 and columns 1 to 3, both ends included; the floor in row 0 lies outside on purpose.
constexpr Bounds BOUNDS{1, 3, 1, 3};
constexpr Move DOWN_THEN_RIGHT[] = {DOWN, RIGHT};

TEST_F(MazeTest, HeldKeysStepInOrder) {
    // Steps follow the given order, not the order of the keys, and each starts where the last one
    // ended. From {2, 2} with all four keys, right is a wall, left reaches {2, 1}, down is refused
    // by the low door, and up ends at {1, 1}.
    struct Case {
        const char* name;
        Position start;
        const char* keys;
        std::span<const Move> order;
        Position end;
    } cases[] = {
        {"D with S: right, then down", {1, 1}, "d s", RIGHT_LEFT_DOWN_UP, {2, 2}},
        {"D with A: right and back", {1, 2}, "d a", RIGHT_LEFT_DOWN_UP, {1, 2}},
        {"a wall to the right does not stop the step down", {2, 2}, "d s", RIGHT_LEFT_DOWN_UP, {3, 2}},
        {"floor outside the bounds is not entered", {1, 1}, "w", RIGHT_LEFT_DOWN_UP, {1, 1}},
        {"beyond the row bounds a sideways step checks the columns only", {0, 1}, "d", RIGHT_LEFT_DOWN_UP, {0, 2}},
        {"a low door refuses a step down into it", {2, 1}, "s", RIGHT_LEFT_DOWN_UP, {2, 1}},
        {"a low door is entered from the side", {3, 2}, "a", RIGHT_LEFT_DOWN_UP, {3, 1}},
        {"all four: refused, left, refused, up", {2, 2}, "d a s w", RIGHT_LEFT_DOWN_UP, {1, 1}},
        {"another order takes other steps", {1, 2}, "d s", DOWN_THEN_RIGHT, {2, 2}},
        {"the same keys in D, A, S, W order", {1, 2}, "d s", RIGHT_LEFT_DOWN_UP, {1, 3}},
        {"a key that is no move key", {1, 1}, "x", RIGHT_LEFT_DOWN_UP, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script(std::string("key ") + c.keys + "\n");
        wait_for_key(console());
        Maze maze = make_maze(LAYOUT, CELLS, BOUNDS, c.start);
        step_by_held_keys(console(), maze, c.order);
        EXPECT_EQ(maze.player, c.end);
    }
}

TEST_F(MazeTest, FloorKeepsTheColourAndAnUnknownCodeShowsNothing) {
    // Code 7 has no entry in CELLS and takes no width, so the two blanks are the floor's alone.
    // The player is drawn in place of the door code 3.
    constexpr int ROW[1][4] = {{1, 0, 7, 3}};
    Maze maze = make_maze(ROW, CELLS, BOUNDS, {0, 3});
    script("");
    draw(console(), maze);
    EXPECT_GBK_EQ(colors(), "{10}墙  {7}我\n");
}

}  // namespace
}  // namespace qbx::test
