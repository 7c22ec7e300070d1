/*
 * Checks position and rotation shakes by sampling the transform after every frame, since the path
 * is pseudo-random and only its properties can be stated. Position tests record a whole shake
 * through Trace and compare the recordings for repeatability, bounds, fading and snapping. The
 * rotation test samples as it goes, because its angles need unwrapping.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/scene/transform.h"
#include "tests/engine/tween/tween_test_support.h"

namespace brindle::tween {
namespace {

using namespace testing_support;

class Shakes : public TweenFixture {
protected:
    // Local positions of every frame of a 1 s shake started at `origin`.
    std::vector<glm::vec3> Trace(const ShakeSettings& settings, glm::vec3 origin = {5, 5, 5}) {
        // Putting the transform back first makes successive traces comparable. The 60 frames cover
        // the whole 1 s shake, so the last entry is its resting position and no shake is left
        // running into the next trace.
        transform.SetLocalPosition(origin);
        tweens.ShakePosition(transform, 1.0f, settings);
        std::vector<glm::vec3> trace;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            trace.push_back(transform.LocalPosition());
        }
        return trace;
    }
};

TEST_F(Shakes, PositionShakeIsSeededBoundedAndEndsWhereItStarted) {
    ShakeSettings s;
    s.strength = {20, 20, 0};
    s.vibrato = 15;
    s.randomness = 90;
    s.seed = 7;
    const auto first = Trace(s);
    const auto again = Trace(s);
    s.seed = 8;
    const auto other = Trace(s);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    float largest = 0.0f;
    for (const glm::vec3& p : first) {
        EXPECT_LE(std::abs(p.x - 5), 20.0f + 1e-3f);
        EXPECT_LE(std::abs(p.y - 5), 20.0f + 1e-3f);
        EXPECT_EQ(p.z, 5.0f);  // no strength on z
        largest = std::max(largest, glm::length(p - glm::vec3(5)));
    }
    // The bounds above would also hold for a shake that never moved, so a minimum swing is
    // required too.
    EXPECT_GT(largest, 5.0f);
    EXPECT_EQ(first.back(), glm::vec3(5, 5, 5));
}

TEST_F(Shakes, FadeOutShrinksTheLateOffsetsAndSnappingKeepsWholeUnits) {
    auto lateSwing = [&](bool fadeOut) {
        ShakeSettings s;
        s.strength = {30, 30, 0};
        s.vibrato = 20;
        s.fadeOut = fadeOut;
        s.snapping = true;
        // The x origin is deliberately not whole: rounding only the offset would leave 0.25 in
        // each position, while rounding the position itself passes the check below.
        const auto trace = Trace(s, {0.25f, 0, 0});
        float late = 0.0f;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            EXPECT_EQ(trace[i].x, std::round(trace[i].x));
            // Indices 48 to 56 fall in the last fifth of the shake, where fading should show, and
            // leave out the final three frames. The y origin is 0, so its absolute value is the
            // offset.
            if (i >= 48 && i < 57) late = std::max(late, std::abs(trace[i].y));
        }
        return late;
    };
    EXPECT_LT(lateSwing(true), 0.5f * lateSwing(false));
}

TEST_F(Shakes, RotationShakeWobblesAboutTheStrengthAxisAndReturns) {
    transform.SetLocalEulerAngles({0, 0, 10});
    ShakeSettings s;
    s.strength = {0, 0, 30};
    s.vibrato = 10;
    s.randomness = 10;
    tweens.ShakeRotation(transform, 0.5f, s);
    float widest = 0.0f;
    // The shake lasts 30 frames; the last one is played after the loop because it must be back at
    // the start angle.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const glm::vec3 e = transform.LocalEulerAngles();
        float dz = e.z - 10.0f;
        // Angles can come back wrapped: a swing of -15 from 10 may read as 355, giving 345, which
        // becomes -15 here.
        if (dz > 180.0f) dz -= 360.0f;
        widest = std::max(widest, std::abs(dz));
        EXPECT_NEAR(std::min(e.x, 360.0f - e.x), 0.0f, 1e-2f);
        EXPECT_LE(std::abs(dz), 30.0f + 1e-2f);
    }
    EXPECT_GT(widest, 10.0f);
    Frames(1);
    EXPECT_NEAR(transform.LocalEulerAngles().z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace brindle::tween
