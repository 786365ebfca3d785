#include "levels/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace qbx {
namespace {

std::vector<int> draws(Random& random, int count) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i) drawn.push_back(random.next());
    return drawn;
}

// Seed 1 is also what the C library draws before anyone seeds it.
TEST(RandomTest, DrawsTheKnownSequenceOfItsSeed) {
    Random random;
    EXPECT_EQ(draws(random, 5), (std::vector<int>{1804289383, 846930886, 1681692777, 1714636915, 1957747793}));
}

TEST(RandomTest, ReseedingStartsTheSequenceAgainAndZeroDrawsAsOne) {
    Random random(2024);
    std::vector<int> first = draws(random, 40);
    random.seed(2024);
    EXPECT_EQ(draws(random, 40), first);
    Random zero(0), one(1);
    EXPECT_EQ(draws(zero, 40), draws(one, 40));
}

#ifdef __GLIBC__
// Sessions recorded by a game that drew from rand() replay with the same
// hidden digits: over seeds of every size, including a clock second's.
TEST(RandomTest, DrawsWhatTheCLibraryDrew) {
    for (unsigned seed : {0u, 1u, 7u, 2024u, 1234567u, 1767225600u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(seed);
        Random random(seed);
        std::srand(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.next(), std::rand()) << "draw " << i;
    }
}
#endif

}  // namespace
}  // namespace qbx
