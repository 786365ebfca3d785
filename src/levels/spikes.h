// Spikes: whatever a level's spikes are (cells of their own, rows closing
// in), they are drawn as "刺" over everything beneath them, the player
// included, and they catch a player standing in them on the very frame that
// shows it, before the key wait.
#pragma once

#include <functional>

#include "levels/maze.h"

namespace qbx {

inline constexpr Look SPIKE{"刺", GREY};

// Where a level's spikes are right now.
using SpikeMap = std::function<bool(Position)>;

// Shows a spike wherever the map has one.
Layer spike_layer(SpikeMap spikes);

// The grid in the level's look, then the spike check: a player in the
// spikes is caught before any key wait (true), and the level says what
// follows; otherwise the key wait (false).
bool caught_by_spikes(Console& console, const Maze& maze, const LookFn& look, const SpikeMap& spikes);

}  // namespace qbx
