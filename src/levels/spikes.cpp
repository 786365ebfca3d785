/*
 * Turns a level's spike map into a drawing layer and into the check that decides whether the turn
 * waits for a key.
 */
#include "levels/spikes.h"

#include <utility>

#include "console/console.h"

namespace qbx {

Layer spike_layer(SpikeMap spikes) {
    // The layer keeps its own map, but whatever that map refers to must outlive it.
    return [spikes = std::move(spikes)](Position at) -> std::optional<Look> {
        if (spikes(at)) return SPIKE;
        return std::nullopt;
    };
}

bool caught_by_spikes(Console& console, const Maze& maze, const LookFn& look, const SpikeMap& spikes) {
    // Spikes appear only if `look` already includes them; the map passed here just decides the
    // catch.
    draw(console, maze, look);
    if (spikes(maze.player)) return true;
    wait_for_key(console);
    return false;
}

}  // namespace qbx
