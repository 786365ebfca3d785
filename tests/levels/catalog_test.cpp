/*
 * Checks the level table against itself and the rules that open levels and chapters. A record with
 * two counts, the cleared levels of each chapter, goes into the catalog's questions, and the
 * expected answers lie on both sides of each limit. Levels are counted through the whole table but
 * cleared by their place within a chapter, and several checks rest on that difference.
 */
#include "levels/catalog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "levels/levels.h"
#include "platform/gbk.h"

namespace qbx {
namespace {

SavedProgress cleared_levels(int chapter_one, int chapter_two) {
    SavedProgress saved;
    saved.chapter_one_cleared = chapter_one;
    saved.chapter_two_cleared = chapter_two;
    return saved;
}

// A row copied from its neighbour and not fully changed shows here: each
// level plays an entry of its own and bears the name of its place in the
// count, in each of its names but the locked one of a chapter's first.
TEST(CatalogTest, EachRowIsTheLevelOfItsPlace) {
    const char* const numerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // Stops the test before numerals[i] would be read past its end.
    ASSERT_LE(levels().size(), std::size(numerals)) << "give the levels past the tenth their numerals";
    for (std::size_t i = 0; i < levels().size(); ++i) {
        const Level& level = levels()[i];
        SCOPED_TRACE(i + 1);
        // Compares addresses: if two rows shared an entry, the lookup could return only one of
        // them and the other row would fail.
        EXPECT_EQ(&level_played_by(level.entry), &level);
        const std::string name = std::string("第") + numerals[i] + "关:";
        std::vector<const char*> names = {level.cleared, level.in_progress};
        // A chapter's first level is left out, as its locked name does not follow the pattern.
        if (place_in_chapter(level) > 1) names.push_back(level.locked);
        for (const char* shown : names)
            EXPECT_EQ(std::string(shown).substr(0, name.size()), name) << platform::gbk_to_utf8(shown);
    }
    // Index 7 is the eighth level: chapter one takes the indexes 0 to 6.
    EXPECT_EQ(levels()[7].entry, play_level8);  // the pipe run, first of chapter two
    EXPECT_EQ(place_in_chapter(levels()[7]), 1);
}

TEST(CatalogTest, LevelsOpenInOrderAndChaptersWhenTheOnesBeforeAreFinished) {
    const Level& first = levels()[0];
    const Level& second = levels()[1];
    const Level& boss = levels()[6];
    const Level& pipe_run = levels()[7];
    const Chapter& one = chapters()[0];
    const Chapter& two = chapters()[1];
    const Chapter& three = chapters()[2];
    // A cleared level is playable but not next. With five cleared, level 2 is behind the count and
    // only level 6 would be next; with none cleared it is neither.
    struct Case {
        const char* name;
        SavedProgress saved;
        const Level& level;
        bool cleared, playable, next;
    } cases[] = {
        {"a fresh record: level 1 is next", cleared_levels(0, 0), first, false, true, true},
        {"level 2 waits for level 1", cleared_levels(0, 0), second, false, false, false},
        {"level 2 is next", cleared_levels(1, 0), second, false, true, true},
        {"a cleared level stays playable", cleared_levels(5, 0), second, true, true, false},
        {"the boss is next", cleared_levels(6, 0), boss, false, true, true},
        {"chapter two counts its own levels", cleared_levels(7, 0), pipe_run, false, true, true},
        {"the pipe run cleared", cleared_levels(7, 1), pipe_run, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleared(c.saved, c.level), c.cleared);
        EXPECT_EQ(playable(c.saved, c.level), c.playable);
        EXPECT_EQ(next_to_clear(c.saved, c.level), c.next);
    }
    EXPECT_EQ(&chapter_of(pipe_run), &two);

    EXPECT_TRUE(is_open(cleared_levels(0, 0), one));
    EXPECT_FALSE(is_open(cleared_levels(6, 0), two));
    EXPECT_TRUE(is_open(cleared_levels(7, 0), two));
    EXPECT_FALSE(finished(cleared_levels(6, 0), one));
    EXPECT_TRUE(finished(cleared_levels(7, 0), one));
    // Taken from the catalog and not written as a number, so the check still meets the limit when
    // chapter two gains levels.
    const int in_two = static_cast<int>(levels_of(two).size());
    EXPECT_FALSE(finished(cleared_levels(7, in_two - 1), two));
    EXPECT_TRUE(finished(cleared_levels(7, in_two), two));
    // The chapter still to come never opens, however much is cleared.
    EXPECT_FALSE(is_open(cleared_levels(7, 7), three));
    // The sum runs over the earlier chapters only: 3 before chapter two, 3 + 1 = 4 before chapter
    // three.
    EXPECT_EQ(cleared_before(cleared_levels(3, 1), two), 3);
    EXPECT_EQ(cleared_before(cleared_levels(3, 1), three), 4);
    EXPECT_EQ(wanted_to_open(two), 7);
    // Seven levels in each of the first two chapters, as in the record above, make at most 14,
    // still short of 16.
    EXPECT_EQ(wanted_to_open(three), 16);
}

}  // namespace
}  // namespace qbx
