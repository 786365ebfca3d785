// A maze in the dark: the player sees a square of cells around "我", and
// every other cell reads as a grey "??".
#pragma once

#include "levels/maze.h"

namespace qbx {

// Whether `at` lies in the square of `radius` cells (on both axes) around
// the player, as far as the grid reaches.
bool in_view(const Maze& maze, int radius, Position at);

// The look of a dark maze: "我" on the player's cell, "??" outside the
// view, and `lit` everywhere else (what the level shows of a seen cell).
Look dark_look(const Maze& maze, int radius, Position at, const LookFn& lit);

// The grid as the player sees it in the dark; a seen cell shows `lit`,
// the frame's own look when none is given.
void draw_in_the_dark(Console& console, const Maze& maze, int radius, const LookFn& lit = {});

}  // namespace qbx
