/*
 * Each axis is worked out on its own, so a hop refused along one still moves along the other.
 */
#include "levels/spike_monster.h"

namespace qbx {
namespace {

int towards(int from, int target, int size) {
    // In row 14 of 15, a tie aims at 16, so the row stays 14.
    int landed = from + (target >= from ? 2 : -2);
    return landed >= 0 && landed < size ? landed : from;
}

}  // namespace

Position hop(const Maze& maze, Position monster, Position player) {
    return {towards(monster.row, player.row, maze.rows), towards(monster.col, player.col, maze.cols)};
}

}  // namespace qbx
