/*
 * Checks the easing curves by their properties instead of stored tables of values. Every ease is
 * tested for its end points and clamping, then each family of In, Out and InOut is sampled across
 * the unit range and compared with its own mirror image. The flags in the family table switch off
 * the checks that a curve breaks by its nature. A last test bounds the overshoot and pins two
 * values worked out by hand.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace brindle::tween {
namespace {

// Steps, not points: the loops include both ends and so evaluate 201 values of t, 0.005 apart.
constexpr int Samples = 200;

struct Family {
    Ease in, out, inOut;
    bool monotone;  // Back and Elastic overshoot, Bounce turns back by design
    bool halves;    // InOut is In squeezed into the first half (Back and Elastic widen theirs instead)
};

const Family Families[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true, true},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true, true},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true, true},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true, true},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true, true},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false, true},
};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    // Walks the enum by number, which relies on its values running from 0 to EaseCount - 1 without
    // gaps.
    for (int i = 0; i < EaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
        // Exact equality, since a clamped input is the same input as the end point.
        EXPECT_EQ(Evaluate(e, -0.5f), Evaluate(e, 0.0f));
        EXPECT_EQ(Evaluate(e, 1.5f), Evaluate(e, 1.0f));
    }
}

TEST(Ease, FamiliesMirrorThemselvesAndStayMonotoneWhereTheyShould) {
    for (const Family& f : Families) {
        SCOPED_TRACE(EaseName(f.in));
        // Holds for all the families, including those whose halves are not squeezed copies of In.
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
        float previousIn = 0.0f;
        float previousOut = 0.0f;
        for (int s = 0; s <= Samples; ++s) {
            // The cast comes before the division, which would otherwise be done in integers:
            // sample 50 gives 0.25, not 0.
            const float t = static_cast<float>(s) / Samples;
            // Out is In played backwards; InOut is In on the first half and Out on the second.
            EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << "t " << t;
            // For InOutQuad at t = 0.25 this expects 0.5 * InQuad(0.5) = 0.5 * 0.25 = 0.125. The
            // second half is not compared here.
            if (f.halves && t < 0.5f) {
                EXPECT_NEAR(Evaluate(f.inOut, t), 0.5f * Evaluate(f.in, 2.0f * t), 1e-4f) << "t " << t;
            }
            if (f.monotone) {
                // The small slack lets rounding make a flat stretch dip slightly without failing.
                EXPECT_GE(Evaluate(f.in, t), previousIn - 1e-6f) << "t " << t;
                EXPECT_GE(Evaluate(f.out, t), previousOut - 1e-6f) << "t " << t;
                EXPECT_GE(Evaluate(f.in, t), -1e-6f);
                EXPECT_LE(Evaluate(f.in, t), 1.0f + 1e-6f);
            }
            previousIn = Evaluate(f.in, t);
            previousOut = Evaluate(f.out, t);
        }
    }
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRangeAndBounceStaysInside) {
    // Minima start at 1 and maxima at 0, so the curve's own end points bring them to 0 and 1; only
    // a real overshoot takes them further.
    float minBack = 1.0f, maxOutBack = 0.0f, maxOutElastic = 0.0f, minBounce = 1.0f, maxBounce = 0.0f;
    for (int s = 0; s <= Samples; ++s) {
        const float t = static_cast<float>(s) / Samples;
        minBack = std::min(minBack, Evaluate(Ease::InBack, t));
        maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
        maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
        minBounce = std::min(minBounce, Evaluate(Ease::OutBounce, t));
        maxBounce = std::max(maxBounce, Evaluate(Ease::OutBounce, t));
    }
    EXPECT_NEAR(minBack, -0.1f, 0.01f);  // the usual 10 % pull-back
    // The mirror of the pull-back: 1 - (-0.1) = 1.1. The tolerance also covers a peak that falls
    // between two samples.
    EXPECT_NEAR(maxOutBack, 1.1f, 0.01f);
    EXPECT_GT(maxOutElastic, 1.2f);
    EXPECT_GE(minBounce, 0.0f);
    EXPECT_LE(maxBounce, 1.0f + 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    // 1 - (1 - 0.5)^3 = 1 - 0.125 = 0.875.
    EXPECT_NEAR(Evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-6f);
}

}  // namespace
}  // namespace brindle::tween
