#include "progress/save_code.h"

#include <string>

#include "support/test_support.h"

namespace qbx::test {
namespace {

class SaveCodeTest : public GameTest {};

// Flags in the order of the save code's bits.
Achievements achievements(bool first, bool second, bool third) { return {first, second, third}; }
Purchases purchases(bool shotgun, bool shield) { return {shotgun, shield}; }

// The codes players keep, written out: the one test that pins the format.
// Every other test builds the codes it expects with the encoder.
TEST_F(SaveCodeTest, EncodesEveryPosition) {
    struct Case {
        SavedProgress saved;
        const char* code;
    } cases[] = {
        {{0, 0, 0, achievements(0, 0, 0), purchases(0, 0)}, "Q0000"},
        {{95, 1, 0, achievements(1, 0, 0), purchases(0, 0)}, "Pa100"},  // the units are lost
        {{250, 7, 1, achievements(1, 1, 1), purchases(1, 0)}, "Mg71a"},
        {{259, 7, 1, achievements(1, 1, 1), purchases(1, 1)}, "Mg73a"},  // the last character is 250
        {{900, 3, 0, achievements(0, 1, 0), purchases(0, 1)}, "Mc220"},  // 260 and more stay on 250
        {{60, 2, 0, achievements(0, 0, 1), purchases(1, 0)}, "Ub410"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(save_code(c.saved), c.code);
    }
}

TEST_F(SaveCodeTest, DecodesTypedCodes) {
    struct Case {
        const char* code;
        SavedProgress saved;
        bool bad_achievements, bad_purchases;  // "读入数据错误" for each
        bool bad_level_count;                  // error 0x01
        // clang-format off
    } cases[] = {
        {"Q0000", {0, 0, 0, achievements(0, 0, 0), purchases(0, 0)}, false, false, false},
        {"Ag71a", {100, 7, 1, achievements(1, 1, 1), purchases(1, 0)}, false, false, false},
        {"Qgb1a", {0, 7, 1, achievements(1, 1, 0), purchases(1, 0)}, false, false, false},  // b: index 11
        {"QgB1a", {0, 7, 1, achievements(1, 1, 0), purchases(1, 0)}, false, false, false},  // flags ignore case
        {"Q0z30", {0, 0, 0, achievements(1, 1, 0), purchases(1, 1)}, false, false, false},  // z: 35 = 0b100011
        {"q0000", {0, 0, 0, achievements(0, 0, 0), purchases(0, 0)}, false, false, false},  // unknown coin character: 0
        {"Q0!20", {0, 0, 0, achievements(0, 0, 0), purchases(0, 1)}, true, false, false},   // bad flag: that record cleared
        {"Q00", {}, false, true, true},                                                      // short: flag error, then 0x01
        {"Q5000", {}, false, false, true},
        {"Qh000", {}, false, false, true},
        {"QA000", {}, false, false, true},
        {"Q000h", {}, false, false, true},
        {"Q0000extra", {0, 0, 0, achievements(0, 0, 0), purchases(0, 0)}, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DecodedCode decoded = decode_save_code(c.code);
        EXPECT_EQ(decoded.bad_achievements, c.bad_achievements);
        EXPECT_EQ(decoded.bad_purchases, c.bad_purchases);
        EXPECT_EQ(decoded.bad_level_count, c.bad_level_count);
        if (!c.bad_level_count) {
            EXPECT_TRUE(decoded.saved == c.saved);
        }
    }
}

TEST_F(SaveCodeTest, RoundTripKeepsEverythingButTheUnits) {
    DecodedCode decoded = decode_save_code(save_code({137, 5, 0, achievements(1, 0, 1), purchases(0, 1)}));
    ASSERT_FALSE(decoded.bad_level_count);
    EXPECT_TRUE(decoded.saved == (SavedProgress{130, 5, 0, achievements(1, 0, 1), purchases(0, 1)}));
}

// Every record a code can carry comes back from its code as it was: each
// coin count in tens up to the top character's, each count of cleared
// levels in either chapter, every set of achievements and purchases.
TEST_F(SaveCodeTest, EveryRecordComesBackFromItsCode) {
    const int counts = static_cast<int>(LEVEL_COUNT_DIGITS.size());
    for (int tens = 0; tens < static_cast<int>(COIN_TENS_DIGITS.size()); ++tens)
        for (int chapter_one = 0; chapter_one < counts; ++chapter_one)
            for (int chapter_two = 0; chapter_two < counts; ++chapter_two)
                for (int won = 0; won < 8; ++won)
                    for (int bought = 0; bought < 4; ++bought) {
                        const SavedProgress saved{tens * 10, chapter_one, chapter_two,
                                                  achievements(won & 1, won & 2, won & 4),
                                                  purchases(bought & 1, bought & 2)};
                        const std::string code = save_code(saved);
                        const DecodedCode decoded = decode_save_code(code);
                        ASSERT_FALSE(decoded.bad_achievements || decoded.bad_purchases || decoded.bad_level_count)
                            << code;
                        ASSERT_TRUE(decoded.saved == saved) << code;
                    }
}

}  // namespace
}  // namespace qbx::test
