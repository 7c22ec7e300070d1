/*
 * Turns a stage number into tile scale, narrow tile width, runner speed and camera choice, mostly
 * by level thresholds and the stage's gimmick. Speed noise and the drawn field of view use the
 * shared random generator, reseeded from the level just before drawing, so a stage gets the same
 * values in whatever order they are asked for. Such a call moves the generator, which matters to
 * code that draws afterwards without reseeding. The difficulty numbers are kept for one level at a
 * time, and only the tile one is used in the calculations here.
 */
#include "generation/level_tuning.h"

#include <algorithm>
#include <cmath>

#include "engine/random/random.h"
#include "generation/chunk_builder.h"
#include "generation/level_gimmick.h"

namespace brindle {
namespace {

using random::Random;
using Gimmick = LevelGimmick::Gimmick;

constexpr int TileIdsPerLevel = 1000;  // the tile registry's id layout: level x 1000 + order
constexpr int MaxGaussianTries = 64;   // each try lands in the unit disc with chance pi/4

float Lerp(float from, float to, float fraction) {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    const float step = (to - from) * t;
    return from + step;
}

// The product is formed in 64 bits because it outgrows an int from level 8606 on; Wrap32 then
// brings it back to a seed.
int FovSeed(int level) {
    return Wrap32(static_cast<long long>(level) * level * 29);
}

float DrawDefaultFov() {
    // Must come straight after a reseed with FovSeed: Get and GetDefaultFOV agree on a level's
    // angle only because both take the first draw. The result lies between 55 and 65.
    return 60.0f + Random::RangeFloat(-5.0f, 5.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DifficultyMixer
// ---------------------------------------------------------------------------------------------

void DifficultyMixer::CalculateDifficulty(int level) {
    // An empty optional equals no level, so the first call fills the fields even for level 0.
    if (_currentLevel == level) return;
    _currentLevel = level;
    _cameraDifficulty = 10;
    _speedDifficulty = 10;
    _mapDifficulty = 10;
    _tileDifficulty = 10;
}

int DifficultyMixer::GetCameraDifficulty(int level) {
    CalculateDifficulty(level);
    return _cameraDifficulty;
}

int DifficultyMixer::GetSpeedDifficulty(int level) {
    CalculateDifficulty(level);
    return _speedDifficulty;
}

int DifficultyMixer::GetMapDifficulty(int level) {
    CalculateDifficulty(level);
    return _mapDifficulty;
}

int DifficultyMixer::GetTileDifficulty(int level) {
    CalculateDifficulty(level);
    return _tileDifficulty;
}

// ---------------------------------------------------------------------------------------------
// GaussianRandom
// ---------------------------------------------------------------------------------------------

float GaussianRandom::Generate(float mean, float stdDev, int seed, int clampingSigma) {
    Random::InitState(seed);
    float u = 0.0f;
    float q = 0.0f;
    bool inDisc = false;
    // Bounded only so that no generator state can hang a frame; 64 misses in a row never happen.
    for (int tries = 0; tries < MaxGaussianTries && !inDisc; ++tries) {
        u = 2.0f * Random::RangeFloat(0.0f, 1.0f) - 1.0f;
        const float v = 2.0f * Random::RangeFloat(0.0f, 1.0f) - 1.0f;
        const float uu = u * u;
        const float vv = v * v;
        q = uu + vv;
        // At q == 0 the logarithm would be infinite, and above 1 the value under the root would be
        // negative, so such points are drawn again.
        inDisc = q < 1.0f && q != 0.0f;
    }
    if (!inDisc) return mean;

    // The polar method yields a pair of values; only the one from u is used, and v serves just to
    // form q.
    const auto scale = static_cast<float>(std::sqrt(-2.0 * std::log(static_cast<double>(q)) / q));
    const float deviation = u * stdDev;
    const float z = deviation * scale;
    const float band = static_cast<float>(clampingSigma) * stdDev;
    // With a band of one standard deviation about a third of the results end up here, and each
    // costs one more draw.
    if (std::fabs(z) > band) return mean + Random::RangeFloat(-band, band);
    return mean + z;
}

// ---------------------------------------------------------------------------------------------
// ScaleDecider
// ---------------------------------------------------------------------------------------------

float ScaleDecider::GetMultiplier(int level) {
    const auto at = static_cast<float>(level);
    if (level < 19) return 1.15f;
    // Each sloping band starts at the value of the plateau before it and ends at the next one, so
    // the size never jumps. Level 22 is 3/6 of the way and gives 1.125.
    if (level <= 25) return Lerp(1.15f, 1.1f, (at - 19.0f) / 6.0f);
    if (level <= 32) return 1.1f;
    if (level <= 39) return Lerp(1.1f, 1.05f, (at - 33.0f) / 6.0f);
    if (level <= 46) return 1.05f;
    if (level <= 52) return Lerp(1.05f, 1.0f, (at - 47.0f) / 5.0f);
    return 1.0f;
}

float ScaleDecider::GetTileScale(int tileId) {
    const int level = tileId / TileIdsPerLevel;
    // The tile difficulty is 10 for every level, so t is 1/3. Tile 22005 belongs to level 22, a
    // Small stage: its factor is about 0.883, and times 1.125 the scale is about 0.994.
    const float t = static_cast<float>(DifficultyMixer::GetTileDifficulty(level)) / 30.0f;
    const float factor =
        LevelGimmick::Get(level) == Gimmick::Small ? Lerp(0.9f, 0.85f, t) : Lerp(1.0f, 0.9f, t);
    return GetMultiplier(level) * factor;
}

int ScaleDecider::GetNarrowTileWidthLevel(int tileId) {
    const int level = tileId / TileIdsPerLevel;
    if (level < 20) return 1;
    if (level < 40) return 2;
    return 3;
}

// ---------------------------------------------------------------------------------------------
// PlayerSpeedControllerFactory
// ---------------------------------------------------------------------------------------------

SteadySpeedSetting PlayerSpeedControllerFactory::Get(int level) {
    return SteadySpeedSetting{GetBaseSpeed(level), GetNoise(level)};
}

float PlayerSpeedControllerFactory::GetBaseSpeed(int level) {
    if (level <= 3) return 2.7f;
    if (level <= 11) return 2.4f + 0.075f * static_cast<float>(level);
    // k grows by one every seven levels and min() holds it at 13 from level 103 on, so the speed
    // climbs from about 3.32 at level 12 to about 5.44 and stays there.
    const int k = (std::min(level, 106) - 12) / 7;
    return 7.0f - 35.0f / (8.5f + 1.0f + static_cast<float>(k));
}

float PlayerSpeedControllerFactory::GetNoise(int level) {
    float mean = 1.0f;
    float stdDev = 0.1f;
    switch (LevelGimmick::Get(level)) {
        case Gimmick::Zoom:
            mean = 0.95f;
            stdDev = 0.05f;
            break;
        case Gimmick::Fast:
            mean = 1.15f;
            stdDev = 0.05f;
            break;
        case Gimmick::Small:
            mean = 1.05f;
            stdDev = 0.05f;
            break;
        case Gimmick::Roll:
            mean = 0.975f;
            stdDev = 0.05f;
            break;
        case Gimmick::Rabbit:
            mean = 0.85f;
            stdDev = 0.1f;
            break;
        case Gimmick::Narrow:
            mean = 1.025f;
            stdDev = 0.05f;
            break;
        default:
            break;  // Basic and the values outside the enumeration
    }
    // Sigma 1 keeps the result within one stdDev of the mean: roughly 1.10 to 1.20 for Fast and
    // 0.75 to 0.95 for Rabbit.
    return GaussianRandom::Generate(mean, stdDev, level, 1);
}

// ---------------------------------------------------------------------------------------------
// TapResponsiveCameraControllerFactory
// ---------------------------------------------------------------------------------------------

CameraControllerChoice TapResponsiveCameraControllerFactory::Get(int level) {
    const Gimmick gimmick = LevelGimmick::Get(level);
    // Zoom stages return before the reseed, so they leave the generator untouched and use the
    // fixed base, while GetDefaultFOV still draws an angle for the same level.
    if (gimmick == Gimmick::Zoom)
        return {CameraControllerKind::TapResponsiveZoom, ZoomInFOV, level, ZoomInFOV, ZoomOutFOV};
    Random::InitState(FovSeed(level));
    const float fov = DrawDefaultFov();
    const auto kind = gimmick == Gimmick::Roll ? CameraControllerKind::TapResponsiveVCamRotation
                                               : CameraControllerKind::TapResponsiveRotation;
    return {kind, fov, level, ZoomInFOV, ZoomOutFOV};
}

float TapResponsiveCameraControllerFactory::GetDefaultFOV(int level) {
    Random::InitState(FovSeed(level));
    return DrawDefaultFov();
}

std::string_view TapResponsiveCameraControllerFactory::ClassName(CameraControllerKind kind) {
    switch (kind) {
        case CameraControllerKind::TapResponsiveVCamRotation:
            return "TapResponsiveVCamRotation";
        case CameraControllerKind::TapResponsiveZoom:
            return "TapResponsiveZoom";
        case CameraControllerKind::TapResponsiveRotation:
            break;
    }
    return "TapResponsiveRotation";
}

}  // namespace brindle
