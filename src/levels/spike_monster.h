// The spike monster: it hops diagonally towards the player, two rows and two
// columns a turn, over walls and all, and leaves a spike where it lands.
#pragma once

#include "levels/maze.h"

namespace qbx {

// Where a hop from `monster` towards `player` lands: down or right on a tie.
// A hop that would leave the grid does not move along that axis, so the
// monster stays inside and keeps to its even rows and odd columns.
Position hop(const Maze& maze, Position monster, Position player);

}  // namespace qbx
