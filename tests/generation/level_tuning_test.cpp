/*
 * Checks the per-stage tuning values: tile scale and narrow tile width, difficulty, player speed
 * with its noise, and camera field of view. Most calls take the stage number, while the scale and
 * width calls take a tile id whose thousands give the stage. Random parts are seeded from the
 * stage, so a test can repeat a call, or seed Random alike and replay the draw, and then compare
 * floats exactly. Random is shared state, so tests that compare draws seed it first.
 */
#include "generation/level_tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/random/random.h"
#include "generation/level_gimmick.h"

namespace brindle {
namespace {

using random::Random;
using Gimmick = LevelGimmick::Gimmick;

constexpr float Tolerance = 1e-4f;

// First in this test, so level 0 is the first level DifficultyMixer ever sees in this process
// when CTest runs the case on its own.
TEST(ScaleDecider, TileScales) {
    EXPECT_NEAR(ScaleDecider::GetTileScale(0), 1.11167f, Tolerance);
    struct Case {
        int tileId;
        float scale;
    };
    // 15007 lies in stage 15. The scale is GetMultiplier of the stage times 0.96667, or times
    // 0.88333 on a Small stage, so 43000 gives 1.05 * 0.88333 = 0.9275.
    const std::vector<Case> cases{
        {1000, 1.11167f},  {19000, 1.11167f},  {15007, 1.01583f},  // 15 is a Small stage
        {21000, 1.09556f},                                         // 1.13333 x 0.96667
        {22000, 0.99375f},                                         // 22 is Small: 1.125 x 0.88333
        {39000, 1.015f},   {47000, 1.015f},    {43000, 0.9275f},   // 43 is Small
        {52000, 0.96667f}, {499000, 0.96667f}, {57000, 0.88333f}, {498000, 0.88333f},
    };
    for (const Case c : cases)
        EXPECT_NEAR(ScaleDecider::GetTileScale(c.tileId), c.scale, Tolerance) << c.tileId;
    EXPECT_EQ(ScaleDecider::GetTileScale(0), ScaleDecider::GetTileScale(999));
}

TEST(ScaleDecider, MultiplierInterpolatesBetweenPlateaus) {
    struct Case {
        int level;
        float multiplier;
    };
    // Stage 22 is halfway between 19 and 25, so it gets the middle of 1.15 and 1.1. Stage 50 is
    // three fifths of the way from 47 to 52: 1.05 - 0.6 * 0.05 = 1.02.
    const std::vector<Case> cases{{0, 1.15f},  {18, 1.15f}, {19, 1.15f},  {22, 1.125f},
                                  {25, 1.1f},  {32, 1.1f},  {36, 1.075f}, {39, 1.05f},
                                  {46, 1.05f}, {50, 1.02f}, {52, 1.0f},   {400, 1.0f}};
    for (const Case c : cases)
        EXPECT_NEAR(ScaleDecider::GetMultiplier(c.level), c.multiplier, Tolerance) << c.level;
}

TEST(ScaleDecider, NarrowTileWidthLevels) {
    struct Case {
        int tileId, widthLevel;
    };
    // The argument is a tile id, not a stage: the width level changes at stages 20 and 40.
    for (const Case c :
         {Case{0, 1}, Case{19999, 1}, Case{20000, 2}, Case{39999, 2}, Case{40000, 3}, Case{499010, 3}})
        EXPECT_EQ(ScaleDecider::GetNarrowTileWidthLevel(c.tileId), c.widthLevel) << c.tileId;
}

TEST(DifficultyMixer, EveryDifficultyIsTen) {
    for (int level : {0, 0, 7, 499}) {
        EXPECT_EQ(DifficultyMixer::GetCameraDifficulty(level), 10);
        EXPECT_EQ(DifficultyMixer::GetSpeedDifficulty(level), 10);
        EXPECT_EQ(DifficultyMixer::GetMapDifficulty(level), 10);
        EXPECT_EQ(DifficultyMixer::GetTileDifficulty(level), 10);
    }
}

TEST(PlayerSpeedControllerFactory, BaseSpeedsRiseInSevenLevelSteps) {
    struct Case {
        int level;
        float speed;
    };
    // Pairs such as 12 and 18 mark both ends of a step. 103, 106 and 499 share one speed, so the
    // rise has ended by then.
    const std::vector<Case> cases{{0, 2.7f},      {3, 2.7f},      {4, 2.7f},     {11, 3.225f},  {12, 3.3158f},
                                  {18, 3.3158f},  {19, 3.6667f},  {25, 3.6667f}, {26, 3.9565f}, {33, 4.2f},
                                  {103, 5.4444f}, {106, 5.4444f}, {499, 5.4444f}};
    for (const Case c : cases) {
        EXPECT_NEAR(PlayerSpeedControllerFactory::GetBaseSpeed(c.level), c.speed, Tolerance) << c.level;
        EXPECT_EQ(PlayerSpeedControllerFactory::Get(c.level).Speed,
                  PlayerSpeedControllerFactory::GetBaseSpeed(c.level));
    }
}

TEST(PlayerSpeedControllerFactory, NoiseStaysWithinOneDeviationOfItsGimmicksMean) {
    auto band = [](int level) -> std::pair<float, float> {
        switch (LevelGimmick::Get(level)) {
            case Gimmick::Zoom:
                return {0.95f, 0.05f};
            case Gimmick::Fast:
                return {1.15f, 0.05f};
            case Gimmick::Small:
                return {1.05f, 0.05f};
            case Gimmick::Roll:
                return {0.975f, 0.05f};
            case Gimmick::Rabbit:
                return {0.85f, 0.1f};
            case Gimmick::Narrow:
                return {1.025f, 0.05f};
            // Also takes the early stages whose gimmick value is outside the enumeration, such as
            // -6 for stage 6.
            default:
                return {1.0f, 0.1f};
        }
    };
    for (int level = 0; level < 500; ++level) {
        const auto [mean, deviation] = band(level);
        const float noise = PlayerSpeedControllerFactory::GetNoise(level);
        // A clamped value lies on the edge of the band, where float rounding can overshoot
        // slightly; 1e-6 allows for that. A Rabbit stage may range from 0.75 to 0.95.
        ASSERT_LE(std::fabs(noise - mean), deviation + 1e-6f) << level;
        ASSERT_EQ(PlayerSpeedControllerFactory::Get(level).Multiplier, noise) << level;
    }
    const float forty = PlayerSpeedControllerFactory::GetNoise(40);
    EXPECT_EQ(PlayerSpeedControllerFactory::GetNoise(40), forty);
    EXPECT_GE(forty, 0.9f);
    EXPECT_LE(forty, 1.1f);
}

// A wrong polar formula still lands in the clamp band; the moments of many seeds do not.
TEST(GaussianRandom, SamplesHaveTheAskedMeanAndDeviation) {
    double sum = 0.0, squares = 0.0;
    const int count = 20000;
    for (int seed = 0; seed < count; ++seed) {
        const double x = GaussianRandom::Generate(2.0f, 0.5f, seed, 6);
        sum += x;
        squares += x * x;
    }
    const double mean = sum / count;
    const double deviation = std::sqrt(squares / count - mean * mean);
    // With 20000 samples the mean has a standard error of about 0.5 / 141 = 0.0035, so 0.02 leaves
    // room for more than five of them. The seeds are fixed, so the outcome does not vary between
    // runs.
    EXPECT_NEAR(mean, 2.0, 0.02);
    EXPECT_NEAR(deviation, 0.5, 0.02);
}

TEST(TapResponsiveCameraControllerFactory, ControllerByGimmick) {
    struct Case {
        int level;
        CameraControllerKind kind;
        const char* name;
    };
    const std::vector<Case> cases{
        {12, CameraControllerKind::TapResponsiveRotation, "TapResponsiveRotation"},
        {13, CameraControllerKind::TapResponsiveZoom, "TapResponsiveZoom"},
        {14, CameraControllerKind::TapResponsiveRotation, "TapResponsiveRotation"},
        {16, CameraControllerKind::TapResponsiveVCamRotation, "TapResponsiveVCamRotation"},
        {499, CameraControllerKind::TapResponsiveVCamRotation, "TapResponsiveVCamRotation"},
        {1, CameraControllerKind::TapResponsiveRotation, "TapResponsiveRotation"},  // outside the enumeration
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const CameraControllerChoice choice = TapResponsiveCameraControllerFactory::Get(c.level);
        EXPECT_EQ(choice.Kind, c.kind);
        EXPECT_EQ(TapResponsiveCameraControllerFactory::ClassName(choice.Kind), c.name);
        EXPECT_EQ(choice.Level, c.level);
        if (c.kind == CameraControllerKind::TapResponsiveZoom) {
            EXPECT_EQ(choice.ZoomInFov, 60.0f);
            EXPECT_EQ(choice.ZoomOutFov, 67.0f);
            continue;
        }
        // Replays the draw behind DefaultFov from the same seed; stage 12 gives 12 * 12 * 29 =
        // 4176. Seeding comes after Get, which moves the generator itself, and nothing may draw
        // before the next line or the exact comparison fails.
        Random::InitState(c.level * c.level * 29);
        const float fov = 60.0f + Random::RangeFloat(-5.0f, 5.0f);
        EXPECT_EQ(choice.DefaultFov, fov);
        EXPECT_EQ(TapResponsiveCameraControllerFactory::GetDefaultFOV(c.level), fov);
        EXPECT_GE(fov, 55.0f);
        EXPECT_LE(fov, 65.0f);
    }
}

TEST(TapResponsiveCameraControllerFactory, ZoomStageLeavesTheGeneratorUntouched) {
    Random::InitState(2024);
    const int expected = Random::RangeInt(0, 1000000);
    Random::InitState(2024);
    // Zoom uses fixed angles and needs no draw. A seed or draw inside Get would move the next
    // number away from the expected one.
    TapResponsiveCameraControllerFactory::Get(13);
    EXPECT_EQ(Random::RangeInt(0, 1000000), expected);
}

}  // namespace
}  // namespace brindle
