#pragma once

// Per-stage tuning numbers: tile size, narrow tile width, the runner's speed and the camera
// behaviour. Pure functions of the stage (plus the shared generator they reseed), so the track,
// player and camera modules build their own objects from these values.

#include <optional>
#include <string_view>

namespace brindle {

class DifficultyMixer {
public:
    static void CalculateDifficulty(int level);
    static int GetCameraDifficulty(int level);
    static int GetSpeedDifficulty(int level);
    static int GetMapDifficulty(int level);
    static int GetTileDifficulty(int level);

private:
    static inline std::optional<int> _currentLevel;
    static inline int _cameraDifficulty = 0;
    static inline int _speedDifficulty = 0;
    static inline int _mapDifficulty = 0;
    static inline int _tileDifficulty = 0;
};

class GaussianRandom {
public:
    // Polar method on the shared generator reseeded with `seed`; a value beyond clampingSigma
    // standard deviations is replaced by a uniform draw inside that band.
    static float Generate(float mean, float stdDev, int seed, int clampingSigma);
};

class ScaleDecider {
public:
    static float GetTileScale(int tileId);
    static float GetMultiplier(int level);
    static int GetNarrowTileWidthLevel(int tileId);
};

// What PlayerSpeedControllerFactory::Get decides: the two values a SteadySpeedController carries.
struct SteadySpeedSetting {
    float Speed;
    float Multiplier;
};

class PlayerSpeedControllerFactory {
public:
    static SteadySpeedSetting Get(int level);
    static float GetBaseSpeed(int level);
    static float GetNoise(int level);
};

// The three tap-responsive camera controllers, named after their classes.
enum class CameraControllerKind { TapResponsiveRotation, TapResponsiveVCamRotation, TapResponsiveZoom };

// What TapResponsiveCameraControllerFactory::Get decides; the camera module constructs the
// controller from it.
struct CameraControllerChoice {
    CameraControllerKind Kind;
    float DefaultFov;  // the Rotation and VCamRotation field of view; the zoom's own base is ZoomInFov
    int Level;         // the VCamRotation's tilt depends on it
    float ZoomInFov;
    float ZoomOutFov;
};

class TapResponsiveCameraControllerFactory {
public:
    static constexpr float ZoomInFOV = 60.0f;
    static constexpr float ZoomOutFOV = 67.0f;

    static CameraControllerChoice Get(int level);
    static float GetDefaultFOV(int level);
    static std::string_view ClassName(CameraControllerKind kind);
};

}  // namespace brindle
