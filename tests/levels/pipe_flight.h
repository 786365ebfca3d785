// Flights through the pipe run planned from the track: a route says which
// row to fly at from which column on, and the session holds W whenever the
// player is below it.
#pragma once

#include <string>
#include <vector>

#include "progress/progress.h"

namespace qbx::test {

// A route: from a column on, the row to fly at.
struct Waypoint {
    int from_col;
    int row;
};
using Route = std::vector<Waypoint>;

// Through every gate by its right lane, in the given difficulty.
inline Route right_lanes(Difficulty difficulty) {
    int gate_2_row = difficulty == Difficulty::hard ? 10 : 4;
    return {
        {2, 9},             // under the wall hanging from the ceiling
        {90, 6},            // up over the free-standing block
        {160, 4},           // gate 1, 32+57: upper (89)
        {180, gate_2_row},  // gate 2, 58/29: upper (2); hard mode's sum: lower (2.4)
        {208, 10},          // gate 3, 250/2: lower (125, though its label turns 上)
        {232, 4},           // gate 4, 32*5+1: upper (161)
        {250, 5},           // the last pipe's new passage
    };
}

// The session of a run along a route: W is held whenever the player is
// below the route's row for the next column, so the player weaves within a
// row of it. The first frame's key ends its pause; one timed line follows
// for each stretch of frames, and a key closes the ending.
inline std::string flight(int start_col, const Route& route) {
    std::vector<bool> lifts;
    int row = 6;
    for (int col = start_col; col <= 300; ++col) {
        int target = route.front().row;
        for (const Waypoint& w : route)
            if (col + 1 >= w.from_col) target = w.row;
        lifts.push_back(row > target);
        row += lifts.back() ? -2 : 1;
    }
    std::string session = lifts[0] ? "key w\n" : "key enter\n";
    for (size_t i = 1; i < lifts.size();) {
        size_t end = i;
        while (end < lifts.size() && lifts[end] == lifts[i]) ++end;
        session += (lifts[i] ? "hold w " : "idle ") + std::to_string(50 * (end - i)) + "\n";
        i = end;
    }
    return session + "key enter\n";
}

}  // namespace qbx::test
