/*
 * Works out where a chasing monster lands each turn and whether a shot reaches it. A single
 * heading, row before column, drives both the chase and the tearing step, but just the latter
 * checks the grid and edits the maze. The hop settles its two axes separately. No position is kept
 * here; callers get the new one back.
 */
#include "levels/monster.h"

#include <cassert>

namespace qbx {
namespace {

constexpr int STRIDE = 2;

Position offset(Position at, Heading way, int cells) { return {at.row + way.rows * cells, at.col + way.cols * cells}; }

// Two cells along one axis towards `target`, turned around where they would
// leave the grid's `size` cells.
int hop_along(int from, int target, int size) {
    // With 4 cells, going up from 2 would land on 4, so it lands on 0. An axis needs at least four
    // cells: with three, both ways from 1 leave the grid.
    int way = target >= from ? 1 : -1;
    int landed = from + way * STRIDE;
    return landed >= 0 && landed < size ? landed : from - way * STRIDE;
}

// Ahead of the player, in line, at most two cells away.
bool in_range(Position player, Position target, Heading way) {
    int rows = target.row - player.row;
    int cols = target.col - player.col;
    // Multiplying by the heading makes "ahead" positive: firing left at a target two columns left
    // gives -2 * -1 = 2, a hit.
    if (way.rows == 0) return rows == 0 && cols * way.cols > 0 && cols * way.cols <= STRIDE;
    return cols == 0 && rows * way.rows > 0 && rows * way.rows <= STRIDE;
}

}  // namespace

Heading heading(Spot monster, Position player) {
    if (player.row < monster.row) return {-1, 0};
    if (player.row > monster.row) return {1, 0};
    if (player.col < monster.col) return {0, -1};
    return {0, 1};
}

Spot chase(Spot monster, Position player) {
    Heading way = heading(monster, player);
    return {monster.row + way.rows * STRIDE, monster.col + way.cols * STRIDE};
}

Position tear_towards(Maze& maze, Position monster, int mark) {
    Heading way = heading({monster.row, monster.col}, maze.player);
    if (!on_grid(maze, offset(monster, way, STRIDE))) way = {-way.rows, -way.cols};
    Position landing = offset(monster, way, STRIDE);
    assert(on_grid(maze, landing));
    cell(maze, monster) = FLOOR;
    cell(maze, offset(monster, way, 1)) = FLOOR;
    cell(maze, landing) = mark;
    return landing;
}

Position hop(const Maze& maze, Position monster, Position player) {
    return {hop_along(monster.row, player.row, maze.rows), hop_along(monster.col, player.col, maze.cols)};
}

bool shot_hits(Console& console, Position player, Position target) {
    for (const Move& move : RIGHT_LEFT_DOWN_UP)
        if (ctrl_chord(console, move.key) && in_range(player, target, {move.rows, move.cols})) return true;
    return false;
}

}  // namespace qbx
