/*
 * Checks PerlinNoise as a function of its two coordinates alone. Known inputs must give pinned
 * outputs, whole-number coordinates must give 0.5, and the pattern must repeat along x. A grid
 * scan then checks range, spread and smoothness together.
 */
#include "engine/random/perlin_noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brindle::random {
namespace {

TEST(PerlinNoise, ValuesArePinned) {
    struct Case {
        float x, y, value;
    };
    for (const Case c : {Case{0.5f, 0.5f, 0.5625f}, Case{1.25f, 3.75f, 0.39195776f},
                         Case{10.3f, -7.9f, 0.733220518f}, Case{123.4f, 56.7f, 0.539857149f}}) {
        EXPECT_FLOAT_EQ(PerlinNoise(c.x, c.y), c.value) << c.x << ", " << c.y;
    }
}

TEST(PerlinNoise, IsHalfAtLatticePointsAndRepeatsEvery256) {
    for (float x : {0.0f, 3.0f, -17.0f, 200.0f}) {
        EXPECT_FLOAT_EQ(PerlinNoise(x, 5.0f), 0.5f);
        // The fractions keep the sample off the lattice, where 0.5 on both sides would hide a
        // wrong period. The tolerance allows for x + 256.3f being rounded more coarsely than x +
        // 0.3f.
        EXPECT_NEAR(PerlinNoise(x + 0.3f, 2.6f), PerlinNoise(x + 256.3f, 2.6f), 1e-4f);
    }
}

// The background reads it as "about 0 to 1" and builds radii from it, so it must stay in range,
// vary, and change smoothly.
TEST(PerlinNoise, StaysInUnitRangeVariesAndIsContinuous) {
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float x = static_cast<float>(i) * 0.137f;
            const float y = static_cast<float>(j) * 0.173f;
            const float v = PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            // A step of 0.001 may change the value by less than 0.01, so a jump at a cell border
            // fails.
            ASSERT_LT(std::fabs(PerlinNoise(x + 0.001f, y) - v), 0.01f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

}  // namespace
}  // namespace brindle::random
