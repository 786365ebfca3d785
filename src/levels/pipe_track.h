// The pipe of 第八关: 15 rows by 325 columns, row 0 the ceiling, row 14 the
// floor, column 0 the start.
#pragma once

#include <array>

#include "levels/maze.h"

namespace qbx {

inline constexpr int TRACK_ROWS = 15;
inline constexpr int TRACK_COLS = 325;

// Codes besides FLOOR and WALL. The answer labels: 下 for the lower
// answer, 上 for the upper one.
enum TrackCode { EXIT_DOOR = 2, EASY_DOOR = 3, LABEL_DOWN = 8, LABEL_UP = 9 };

using Track = std::array<std::array<int, TRACK_COLS>, TRACK_ROWS>;

// The pipe as every run starts it.
Track pipe_track();

}  // namespace qbx
