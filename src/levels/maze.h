// The grid every chapter-one level is played on: a working copy of the
// level's template, its cell table, the player, and the movement rule.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace qbx {

// Codes that mean the same in every level; the others are the level's own.
inline constexpr int FLOOR = 0;
inline constexpr int WALL = 1;

struct Position {
    int row;
    int col;
    bool operator==(const Position&) const = default;
};

// Which steps a cell refuses.
enum class Blocks { never, always, downward };

// One row of a level's cell table. Floor needs no row: it is always two
// blanks in whatever colour is set.
struct CellKind {
    int code;
    std::string_view glyph;  // one double-width glyph
    int colour;
    Blocks blocks = Blocks::never;
};

// The rows and columns the player may step into, both ends included.
struct Bounds {
    int top;
    int bottom;
    int left;
    int right;
};

struct Maze {
    int rows;
    int cols;
    std::vector<int> cells;  // row-major
    std::vector<CellKind> kinds;
    Bounds bounds;
    Position player;
};

// A level's map is drawn one character a cell, row 0 at the top; its legend
// names the cell code each character stands for.
struct Symbol {
    char symbol;
    int code;
};

template <std::size_t Rows, std::size_t Cols>
struct Layout {
    int cells[Rows][Cols];
};

// The code a map character stands for. Read when the game is built, a
// character missing from the legend (or the end of a short row) is a build
// error.
template <std::size_t Symbols>
constexpr int code_of(char symbol, const Symbol (&legend)[Symbols]) {
    for (const Symbol& entry : legend)
        if (entry.symbol == symbol) return entry.code;
    throw "a map character missing from the legend";
}

// The map read through the legend when the game is built.
template <std::size_t Rows, std::size_t Width, std::size_t Symbols>
constexpr Layout<Rows, Width - 1> read_map(const char (&map)[Rows][Width], const Symbol (&legend)[Symbols]) {
    Layout<Rows, Width - 1> layout{};
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t col = 0; col + 1 < Width; ++col) layout.cells[row][col] = code_of(map[row][col], legend);
    return layout;
}

// A fresh working grid: every entry starts from the template, whatever the
// last attempt changed.
template <std::size_t Rows, std::size_t Cols>
Maze make_maze(const int (&layout)[Rows][Cols], std::span<const CellKind> kinds, Bounds bounds, Position start) {
    Maze maze{static_cast<int>(Rows), static_cast<int>(Cols), {}, {kinds.begin(), kinds.end()}, bounds, start};
    for (const auto& row : layout) maze.cells.insert(maze.cells.end(), std::begin(row), std::end(row));
    return maze;
}
template <std::size_t Rows, std::size_t Cols>
Maze make_maze(const Layout<Rows, Cols>& layout, std::span<const CellKind> kinds, Bounds bounds, Position start) {
    return make_maze(layout.cells, kinds, bounds, start);
}

// Whether `at` is one of the grid's cells.
bool on_grid(const Maze& maze, Position at);
int& cell(Maze& maze, Position at);
int cell(const Maze& maze, Position at);

// What one cell shows: a glyph in a colour (KEEP_COLOUR: in the colour
// already set, as floor is drawn).
inline constexpr int KEEP_COLOUR = -1;
struct Look {
    std::string_view glyph;
    int colour;
};
using LookFn = std::function<Look(Position)>;

// The frame's own look: "我" over the player's cell, else the cell table
// (a code missing from it shows nothing).
Look plain_look(const Maze& maze, Position at);
// Every row from the top, each ending with a line break. Levels that hide
// or cover cells (darkness, spikes, monsters) pass their own look.
void draw(Console& console, const Maze& maze, const LookFn& look);
void draw(Console& console, const Maze& maze);

// What covers a cell, if anything (a monster, a spike, the dark).
using Layer = std::function<std::optional<Look>(Position)>;
// A look by priority: the first layer that covers a cell decides it, the
// frame's own look lies beneath them all.
LookFn layered(const Maze& maze, std::vector<Layer> layers);

// One step per move key; levels test their keys in their own order.
struct Move {
    int key;
    int rows;
    int cols;
};
inline constexpr Move RIGHT{'D', 0, 1};
inline constexpr Move LEFT{'A', 0, -1};
inline constexpr Move DOWN{'S', 1, 0};
inline constexpr Move UP{'W', -1, 0};
// The order most levels test their move keys in.
inline constexpr Move RIGHT_LEFT_DOWN_UP[] = {RIGHT, LEFT, DOWN, UP};

// Takes the step when its target lies within the bounds on the axis it
// moves along (only there: a player who stands beyond the row bounds, where
// a secret step led, may still step sideways) and the target cell does not
// block it.
bool step(Maze& maze, Move move);
// Every held move key in order, each from where the one before left the
// player: several keys make several steps, a refused one stops none.
void step_by_held_keys(Console& console, Maze& maze, std::span<const Move> order = RIGHT_LEFT_DOWN_UP);

// The turn screen of a level with a one-line header: a clear screen, the header and an
// empty line, the grid, then the key wait.
void turn_screen(Console& console, const Maze& maze, int header_colour, std::string_view header);

}  // namespace qbx
