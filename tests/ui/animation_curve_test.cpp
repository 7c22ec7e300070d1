/*
 * Checks curve evaluation from a table of curves, times and expected values, and the replacement
 * of a key by AddKey. A key lists time, value, incoming tangent and outgoing tangent. Between two
 * keys the value follows the cubic Hermite polynomial, and outside them the nearest end value
 * holds.
 */
#include "ui/pelago/animation_curve.h"

#include <gmock/gmock.h>

#include <limits>

namespace pelago::ui {
namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, MatchesTheHermiteValue) {
    EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().time), GetParam().expected, 1e-5f) << GetParam().name;
}

// As a tangent this makes the segment hold the value of its left key, so the step case still reads
// 0 at time 0.9.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// With flat tangents the value is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625. An
// outgoing slope of 6 adds 6t(1 - t)²: at 0.75 that is 0.84375 + 0.28125 = 1.125.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveEvaluation,
    ::testing::Values(
        CurveCase{"linear inside", AnimationCurve::Linear(0, 0, 1, 1), 0.3f, 0.3f},
        CurveCase{"linear over a shifted range", AnimationCurve::Linear(1, 2, 3, -2), 2.5f, -1.0f},
        CurveCase{"holds the first value before", AnimationCurve::Linear(0, 0, 1, 1), -5.0f, 0.0f},
        CurveCase{"holds the last value after", AnimationCurve::Linear(0, 0, 1, 1), 5.0f, 1.0f},
        CurveCase{"ease in-out midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"ease in-out is slow at the start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        // Leaving with slope 6 and arriving flat rises above the end value.
        CurveCase{"tangents overshoot", AnimationCurve{{0, 0, 0, 6}, {1, 1, 0, 0}}, 0.75f, 1.125f},
        CurveCase{"through a key above 1", AnimationCurve{{0, 0}, {0.5f, 1.2f}, {1, 1}}, 0.5f, 1.2f},
        CurveCase{"keys given out of order", AnimationCurve{{1, 1, 1, 1}, {0, 0, 1, 1}}, 0.4f, 0.4f},
        CurveCase{"an infinite tangent steps", AnimationCurve{{0, 0, 0, Infinity}, {1, 1, 0, 0}}, 0.9f, 0.0f},
        CurveCase{"a single key is constant", AnimationCurve{{0.5f, 3.0f}}, 0.0f, 3.0f},
        CurveCase{"empty reads 0", AnimationCurve{}, 0.5f, 0.0f},
        CurveCase{"NaN time reads the first value", AnimationCurve::Linear(0, 2, 1, 3),
                  std::numeric_limits<float>::quiet_NaN(), 2.0f}));

TEST(AnimationCurve, AddingAKeyAtAnExistingTimeReplacesIt) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Time 1 already has a key, so the count stays at 2 and the value there goes from 1 to 5.
    curve.AddKey({1, 5, 5, 5});
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
}

}  // namespace
}  // namespace pelago::ui
