// The monsters that chase the player two cells a turn - the one that tears
// through the maze and the spike monster's diagonal hop - and the energy
// shotgun that stops the first.
#pragma once

#include "levels/maze.h"

namespace qbx {

// Where a chasing monster stands. Wide, because a monster sent out of play
// keeps stepping from far outside any grid.
struct Spot {
    long long row;
    long long col;
    bool operator==(const Spot&) const = default;
};

// One of the four unit steps.
struct Heading {
    int rows;
    int cols;
};

// The chase: toward the player's row first, then along it; standing on the
// player's own cell it goes right.
Heading heading(Spot monster, Position player);

// Two cells that way, whatever lies in between. From its start the
// monster therefore keeps the parity of its row and column.
Spot chase(Spot monster, Position player);

// The monster that tears through the maze: the cell it leaves and the one
// it passes become floor, whatever they held (walls too), and it puts
// `mark` on the cell it lands on. It never leaves the grid: a step that
// would is taken two cells the other way, so it still only stands where
// its parity allows. Returns where it landed.
Position tear_towards(Maze& maze, Position monster, int mark);

// The spike monster's hop: two rows and two columns towards the player,
// over anything, down or right on a tie. It never leaves the grid: along an
// axis where the hop would, it hops the other way, so it still always moves
// and keeps its even rows and odd columns.
Position hop(const Maze& maze, Position monster, Position player);

// The energy shotgun: Ctrl with a move key fires that way and hits a target
// in the player's row or column at most two cells ahead; walls do not stop
// the shot.
bool shot_hits(Console& console, Position player, Position target);

}  // namespace qbx
