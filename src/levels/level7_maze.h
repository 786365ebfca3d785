// The boss maze of 第七关: 25 rows by 30 columns, row 0 at the top.
#pragma once

#include "levels/maze.h"

namespace qbx {

// The maze as every attempt starts it.
Maze level7_maze();

}  // namespace qbx
