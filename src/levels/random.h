// The game's random draws (level 3's hidden digits), held by the game
// instead of in the C library's global state. It draws the sequence of
// glibc's rand() for the same seed, on every system: a seed (the menu's
// clock second) gives the same draws on Linux, Windows and the web page,
// and a session recorded by an earlier game replays with its draws.
#pragma once

#include <array>
#include <cstdint>

namespace qbx {

class Random {
public:
    explicit Random(unsigned seed = 1) { this->seed(seed); }

    // Starts the sequence of this seed again (0 draws as 1 does).
    void seed(unsigned seed);
    // The next draw, 0 .. 2^31 - 1.
    int next();

private:
    // An additive feedback generator: each word is the sum of the words 31
    // and 3 places back, and a draw is a word without its lowest bit.
    static constexpr int WORDS = 31;
    static constexpr int GAP = 3;
    std::array<std::uint32_t, WORDS> words_{};
    int front_ = GAP;
    int rear_ = 0;
};

}  // namespace qbx
