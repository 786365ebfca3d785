/*
 * Chooses each cell's look by its distance from the player and passes that choice to draw as a
 * callback.
 */
#include "levels/darkness.h"

#include <cstdlib>

#include "console/console.h"

namespace qbx {

bool in_view(const Maze& maze, int radius, Position at) {
    // Rows and columns are tested separately, so radius 1 shows a 3 by 3 block, corners included.
    return std::abs(at.row - maze.player.row) <= radius && std::abs(at.col - maze.player.col) <= radius;
}

Look dark_look(const Maze& maze, int radius, Position at, const LookFn& lit) {
    if (at == maze.player) return {"我", WHITE};
    if (!in_view(maze, radius, at)) return {"??", GREY};
    return lit ? lit(at) : plain_look(maze, at);
}

void draw_in_the_dark(Console& console, const Maze& maze, int radius, const LookFn& lit) {
    draw(console, maze, [&](Position at) { return dark_look(maze, radius, at, lit); });
}

}  // namespace qbx
