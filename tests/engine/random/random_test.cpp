/*
 * Checks the shared static generator Random and the separately seeded IndependentRandom. Random
 * keeps one state for the whole process, so each test seeds it before drawing and does not depend
 * on test order. Sequences are compared after equal seeds to show how many steps a call takes and
 * whether another generator disturbs the shared one.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brindle::random {
namespace {

// Reseeds the shared generator and leaves it just past the last value returned, so a caller can go
// on drawing from that point.
std::vector<int32_t> Draws(int32_t seed, int count) {
    Random::InitState(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::RangeInt(0, 1000000));
    return out;
}

// Every generated stage depends on these exact numbers: a changed algorithm or mapping fails here.
TEST(Random, DrawsArePinnedPerSeed) {
    struct Case {
        int32_t seed;
        std::vector<int32_t> ints;
        float fiveBand;
        float unit;
    };
    const std::vector<Case> cases{
        {0, {274405, 827556, 476499, 74336}, 1.79712772f, 0.65708971f},
        {1, {645199, 243475, 860113, 807850}, -2.91560456f, 0.660021782f},
        {-1, {913430, 789229, 661403, 736709}, 3.81352067f, 0.486792755f},
        {35813569, {33274, 365376, 273855, 157931}, -4.77718649f, 0.073065233f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(Draws(c.seed, 4), c.ints);
        // Draws has consumed four steps, so these two floats are the fifth and sixth draws after
        // the seed. Swapping them or changing the count of four breaks the pinned values.
        EXPECT_FLOAT_EQ(Random::RangeFloat(-5.0f, 5.0f), c.fiveBand);
        EXPECT_FLOAT_EQ(Random::RangeFloat(0.0f, 1.0f), c.unit);
    }
}

TEST(Random, ReseedingRestartsTheSequenceWhateverWasDrawnBefore) {
    const auto first = Draws(4242, 8);
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) Random::RangeFloat(0.0f, 1.0f);
    EXPECT_EQ(Draws(4242, 8), first);
    EXPECT_NE(Draws(4243, 8), first);
}

// One draw is one step, whichever kind: the generation order counts draws, not kinds.
TEST(Random, EveryDrawKindAdvancesOneStep) {
    Random::InitState(99);
    Random::RangeInt(0, 1000000);
    const int32_t afterInt = Random::RangeInt(0, 1000000);
    Random::InitState(99);
    Random::RangeFloat(-3.0f, 3.0f);
    // The second draw after seed 99 matches only if the float before it took exactly one step.
    EXPECT_EQ(Random::RangeInt(0, 1000000), afterInt);
    Random::InitState(99);
    Random::RangeInt(5, 5);  // empty range still steps
    EXPECT_EQ(Random::RangeInt(0, 1000000), afterInt);
}

TEST(Random, IntRangeIsHalfOpenAndReachesBothEnds) {
    struct Case {
        int32_t min, max;
    };
    // The last case spans 4294967295 values, more than int32_t can hold, so a mapping that
    // subtracts in 32 bits would overflow. In 10..11 the only possible result is 10, which is both
    // the minimum and the last value.
    for (const Case c : {Case{0, 5}, Case{-3, 2}, Case{10, 11}, Case{-2147483647 - 1, 2147483647}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random::InitState(c.max);
        bool sawMin = false, sawLast = false;
        for (int i = 0; i < 2000; ++i) {
            const int32_t n = Random::RangeInt(c.min, c.max);
            ASSERT_GE(n, c.min);
            ASSERT_LT(n, c.max);
            sawMin |= n == c.min;
            sawLast |= n == c.max - 1;
        }
        // The width is computed in 64 bits because the widest case would overflow. Only narrow
        // ranges can be expected to hit both ends in 2000 draws.
        if (static_cast<int64_t>(c.max) - c.min <= 10) {
            EXPECT_TRUE(sawMin);
            EXPECT_TRUE(sawLast);
        }
    }
}

TEST(Random, EmptyOrReversedIntRangeAnswersItsMinimum) {
    Random::InitState(3);
    EXPECT_EQ(Random::RangeInt(4, 4), 4);
    // The answer is the first argument, 9, not the smaller of the two.
    EXPECT_EQ(Random::RangeInt(9, 2), 9);
}

TEST(Random, FloatRangeStaysInsideItsClosedBounds) {
    Random::InitState(11);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float f = Random::RangeFloat(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    // 0.01 is 2% of the 0.5 wide range, so about 400 of the 20000 draws should fall in each end
    // band.
    EXPECT_LT(lowest, 0.26f);
    EXPECT_GT(highest, 0.74f);
    EXPECT_EQ(Random::RangeFloat(2.0f, 2.0f), 2.0f);
}

TEST(IndependentRandom, FirstValueIsPinnedAndLeavesTheSharedGeneratorAlone) {
    struct Case {
        int32_t seed;
        double first;
    };
    for (const Case c :
         {Case{0, 0.88331080821364261}, Case{19, 0.73535859280606208}, Case{499, 0.72101081126347522}}) {
        SCOPED_TRACE(c.seed);
        // The reference run must come before the reseed, since Draws moves the shared state. After
        // one shared draw, the next must still be expected[1], although a separate generator was
        // built and used in between.
        const auto expected = Draws(5, 3);
        Random::InitState(5);
        Random::RangeInt(0, 1000000);
        IndependentRandom separate(c.seed);
        EXPECT_DOUBLE_EQ(separate.NextDouble(), c.first);
        EXPECT_EQ(Random::RangeInt(0, 1000000), expected[1]);
    }
}

TEST(IndependentRandom, DoublesLieInUnitHalfOpenInterval) {
    IndependentRandom separate(123);
    for (int i = 0; i < 10000; ++i) {
        const double d = separate.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

}  // namespace
}  // namespace brindle::random
