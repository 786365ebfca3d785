#include "levels/random.h"

namespace qbx {

void Random::seed(unsigned seed) {
    // The first words follow 16807 * w mod (2^31 - 1) from the seed, in
    // Schrage's steps so that nothing overflows; a seed above 2^31 - 1 is
    // taken as the negative 32-bit number it is in the C library.
    std::int64_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    words_[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < WORDS; ++i) {
        word = 16807 * (word % 127773) - 2836 * (word / 127773);
        if (word < 0) word += 2147483647;
        words_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = GAP;
    rear_ = 0;
    // The first ten rounds still show the seed's pattern: skipped.
    for (int i = 0; i < 10 * WORDS; ++i) next();
}

int Random::next() {
    std::uint32_t word = words_[front_] += words_[rear_];
    front_ = (front_ + 1) % WORDS;
    rear_ = (rear_ + 1) % WORDS;
    return static_cast<int>(word >> 1);
}

}  // namespace qbx
