/*
 * Holds the grid logic of a maze: looking cells up by position, drawing them row by row and moving
 * the player. Drawing asks a look function for each cell, so a caller can lay its own figures over
 * the plain look. Movement and the plain look both find a cell's properties by its code in the
 * maze's table of kinds.
 */
#include "levels/maze.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "console/console.h"

namespace qbx {
namespace {

// Cells lie row after row: with 30 columns, row 20, column 24 is index 624. The assert vanishes
// under NDEBUG, so callers must pass a position on the grid.
std::size_t index_of(const Maze& maze, Position at) {
    assert(on_grid(maze, at));
    return static_cast<std::size_t>(at.row) * maze.cols + at.col;
}

const CellKind* kind_of(const Maze& maze, int code) {
    auto found =
        std::find_if(maze.kinds.begin(), maze.kinds.end(), [code](const CellKind& k) { return k.code == code; });
    return found == maze.kinds.end() ? nullptr : &*found;
}

bool within(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace

bool on_grid(const Maze& maze, Position at) {
    return within(at.row, 0, maze.rows - 1) && within(at.col, 0, maze.cols - 1);
}

int& cell(Maze& maze, Position at) { return maze.cells[index_of(maze, at)]; }
int cell(const Maze& maze, Position at) { return maze.cells[index_of(maze, at)]; }

Look plain_look(const Maze& maze, Position at) {
    if (at == maze.player) return {"我", WHITE};
    int code = cell(maze, at);
    if (code == FLOOR) return {"  ", KEEP_COLOUR};
    const CellKind* kind = kind_of(maze, code);
    return kind ? Look{kind->glyph, kind->colour} : Look{"", KEEP_COLOUR};
}

void draw(Console& console, const Maze& maze, const LookFn& look) {
    for (int row = 0; row < maze.rows; ++row) {
        for (int col = 0; col < maze.cols; ++col) {
            Look shown = look({row, col});
            if (shown.colour != KEEP_COLOUR) set_colour(console, shown.colour);
            put(console, shown.glyph);
        }
        put(console, "\n");
    }
}

void draw(Console& console, const Maze& maze) {
    draw(console, maze, [&maze](Position at) { return plain_look(maze, at); });
}

// The first layer to return a look wins. The maze is held by reference and must outlive the
// returned function.
LookFn layered(const Maze& maze, std::vector<Layer> layers) {
    return [&maze, layers = std::move(layers)](Position at) {
        for (const Layer& layer : layers)
            if (std::optional<Look> cover = layer(at)) return *cover;
        return plain_look(maze, at);
    };
}

bool step(Maze& maze, Move move) {
    Position target{maze.player.row + move.rows, maze.player.col + move.cols};
    const Bounds& b = maze.bounds;
    // Bounds are tested only on the axis that moves.
    if (move.rows != 0 && !within(target.row, b.top, b.bottom)) return false;
    if (move.cols != 0 && !within(target.col, b.left, b.right)) return false;
    // Must come before the cell lookup below, which needs a position on the grid.
    if (!on_grid(maze, target)) return false;
    const CellKind* kind = kind_of(maze, cell(maze, target));
    Blocks blocks = kind ? kind->blocks : Blocks::never;
    if (blocks == Blocks::always || (blocks == Blocks::downward && move.rows > 0)) return false;
    maze.player = target;
    return true;
}

// Each held key steps from where the one before ended, so two keys can move the player diagonally
// in one turn.
void step_by_held_keys(Console& console, Maze& maze, std::span<const Move> order) {
    for (const Move& move : order)
        if (key_down(console, move.key)) step(maze, move);
}

void turn_screen(Console& console, const Maze& maze, int header_colour, std::string_view header) {
    clear_screen(console);
    put(console, header_colour, header);
    put(console, "\n\n");
    draw(console, maze);
    reset_colour(console);
    wait_for_key(console);
}

}  // namespace qbx
