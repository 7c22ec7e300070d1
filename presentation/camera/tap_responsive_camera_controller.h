#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/rx/subscription.h"

namespace brindle {

class InGameCamera;
class Tap;

// Decides the in-game camera's targets from the taps of one stage. One is live at a time; the
// camera owns it, so its tap subscription ends with the camera at the latest.
class TapResponsiveCameraController {
public:
    TapResponsiveCameraController() = default;
    TapResponsiveCameraController(const TapResponsiveCameraController&) = delete;
    TapResponsiveCameraController& operator=(const TapResponsiveCameraController&) = delete;
    virtual ~TapResponsiveCameraController() = default;

    // `cam` must outlive the control (StopControl or the controller's destruction).
    virtual void StartControl(InGameCamera& cam) = 0;
    virtual void StopControl() = 0;
};

// Rolls the whole rig: 1 after a left turn, -1 after a right turn, 0 when the opposite turn has
// straightened it again. The roll is not reset on start, so a roll left by the previous stage stays.
class TapResponsiveRotation final : public TapResponsiveCameraController {
public:
    static constexpr float Rotation = 45.0f;
    static constexpr float LeftRotation = Rotation;
    static constexpr float RightRotation = -Rotation;
    static constexpr float NormalRotation = 0.0f;

    explicit TapResponsiveRotation(float defaultFov) : _defaultFOV(defaultFov) {}

    void StartControl(InGameCamera& cam) override;
    void StopControl() override { _tapObserver.Dispose(); }

    float DefaultFOV() const { return _defaultFOV; }
    int CurrentRotationDirection() const { return _currentRotationDirection; }

private:
    void OnTap(InGameCamera& cam, const Tap& tap);

    float _currentRotationValue = NormalRotation;
    int _currentRotationDirection = 0;
    rx::Subscription _tapObserver;
    float _defaultFOV;
};

// Tilts the gameplay virtual camera about its own z with the same three states; the tilt grows
// with the stage from 20 to 60 degrees.
class TapResponsiveVCamRotation final : public TapResponsiveCameraController {
public:
    static constexpr float RotationX = -45.0f;
    static constexpr float RotationY = 0.0f;
    static constexpr glm::vec3 NormalRotation{RotationX, RotationY, 0.0f};

    TapResponsiveVCamRotation(float defaultFov, int level);

    void StartControl(InGameCamera& cam) override;
    void StopControl() override { _tapObserver.Dispose(); }

    glm::vec3 LeftRotation() const { return {RotationX, RotationY, _rotation}; }
    glm::vec3 RightRotation() const { return {RotationX, RotationY, -_rotation}; }
    float DefaultFOV() const { return _defaultFOV; }
    int CurrentRotationDirection() const { return _currentRotationDirection; }

private:
    void OnTap(InGameCamera& cam, const Tap& tap);

    glm::vec3 _currentRotationValue = NormalRotation;
    int _currentRotationDirection = 0;
    rx::Subscription _tapObserver;
    float _defaultFOV;
    float _rotation;
};

// Every tap of any kind toggles between the narrow and the wide field of view, narrow first.
class TapResponsiveZoom final : public TapResponsiveCameraController {
public:
    TapResponsiveZoom(float zoomInFov, float zoomOutFov) : zoomInFOV(zoomInFov), zoomOutFOV(zoomOutFov) {}

    void StartControl(InGameCamera& cam) override;
    void StopControl() override { _tapObserver.Dispose(); }

    bool zoomIn = true;
    float zoomInFOV;
    float zoomOutFOV;

private:
    rx::Subscription _tapObserver;
};

// The controller TapResponsiveCameraControllerFactory chooses for the stage, built.
std::unique_ptr<TapResponsiveCameraController> CreateCameraController(int level);

}  // namespace brindle
