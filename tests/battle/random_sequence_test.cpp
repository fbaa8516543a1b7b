/*
 * Pins the number sequence for given seeds and the way a draw is fitted to its range, so that a
 * change in either shows up as a wrong constant.
 */
#include "battle/core/exception.h"
#include "battle/core/random_sequence.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

TEST(RandomSequence, GivesTheNumbersThatTheServerGets) {
    RandomSequence random(42);
    EXPECT_EQ(random.current(), 2458432637u);
    for (const std::uint32_t expected : {3100443467u, 2492421461u, 2862983111u, 4070392453u, 2160915779u}) {
        EXPECT_EQ(random.next(), expected);
    }

    random.setSeed(0);
    // Seeding takes eight steps of its own and starts the count anew, so the five outputs above no
    // longer count.
    EXPECT_EQ(random.numbersGenerated(), 8);
    for (const std::uint32_t expected : {1913313270u, 1951746190u, 4092389797u}) {
        EXPECT_EQ(random.next(), expected);
    }

    random.setSeed(42);
    // An output becomes 1 + output % 100: 3100443467 gives 68 and 2492421461 gives 62.
    for (const int expected : {68, 62, 12, 54, 80, 45, 15, 30}) {
        EXPECT_EQ(random.generateInt(1, 100), expected);
    }
}

TEST(RandomSequence, CountsEveryStepOfADraw) {
    RandomSequence random(42);
    EXPECT_THROW(random.generateInt(0, -1), Exception);
    EXPECT_THROW(random.generateInt(INT32_MIN, INT32_MAX), Exception);
    EXPECT_EQ(random.numbersGenerated(), 8);

    EXPECT_EQ(random.generateInt(5, 5), 5);
    EXPECT_EQ(random.numbersGenerated(), 9);

    // Of a range of 3,000,000,000 the first output, 3100443467, is rejected.
    random.setSeed(42);
    EXPECT_EQ(random.generateInt(-1000000000, 1999999999), 1492421461);
    EXPECT_EQ(random.numbersGenerated(), 10);
}

} // namespace
} // namespace velmora::battle
