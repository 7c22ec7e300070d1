/*
 * Turns taps into targets for the in-game camera. StartControl pushes the starting field of view
 * and subscribes to the shared tap stream; from then on a tap updates the controller's state and
 * pushes a rotation or a field of view. The two rotation controllers run the same left/right state
 * machine and differ in what they turn, the rig or the virtual camera. CreateCameraController
 * builds the one chosen for a level, and it stays idle until StartControl is called.
 */
#include "presentation/camera/tap_responsive_camera_controller.h"

#include <algorithm>

#include "generation/level_tuning.h"
#include "presentation/camera/in_game_camera.h"
#include "track/tap.h"
#include "track/tap_controller.h"

namespace brindle {
namespace {

enum class TapKind { Jump, Left, Right };

// A tap that is neither left nor right counts as a jump, so a new Tap subclass leaves the
// direction alone until it gets a branch here.
TapKind KindOf(const Tap& tap) {
    if (dynamic_cast<const LeftTap*>(&tap)) return TapKind::Left;
    if (dynamic_cast<const RightTap*>(&tap)) return TapKind::Right;
    return TapKind::Jump;
}

// The three-state machine both rotation controllers share: only the opposite turn straightens the
// view, a second turn the same way keeps it.
int NextDirection(int direction, TapKind kind) {
    // From 0, the taps Left, Left, Right, Right give 1, 1, 0, -1. The default branch stands for
    // -1.
    switch (direction) {
        case 0:
            if (kind == TapKind::Left) return 1;
            if (kind == TapKind::Right) return -1;
            return 0;
        case 1:
            return kind == TapKind::Right ? 0 : 1;
        default:
            return kind == TapKind::Left ? 0 : -1;
    }
}

}  // namespace

// ---- TapResponsiveRotation ----

void TapResponsiveRotation::StartControl(InGameCamera& cam) {
    cam.SetTargetFOV(_defaultFOV);
    _currentRotationDirection = 0;
    _tapObserver = TapController::OnTap().Subscribe([this, &cam](Tap* const& tap) {
        if (tap) OnTap(cam, *tap);
    });
}

void TapResponsiveRotation::OnTap(InGameCamera& cam, const Tap& tap) {
    const int next = NextDirection(_currentRotationDirection, KindOf(tap));
    if (next != _currentRotationDirection) {
        _currentRotationDirection = next;
        _currentRotationValue = next == 1 ? LeftRotation : next == -1 ? RightRotation : NormalRotation;
    }
    // Pushed after a jump or a repeated turn too, with the value unchanged.
    cam.SetTargetRotation(_currentRotationValue);
}

// ---- TapResponsiveVCamRotation ----

TapResponsiveVCamRotation::TapResponsiveVCamRotation(float defaultFov, int level)
    : _defaultFOV(defaultFov),
      _rotation(-(20.0f + (60.0f - 20.0f) * std::clamp(static_cast<float>(level) / 500.0f, 0.0f, 1.0f))) {}

void TapResponsiveVCamRotation::StartControl(InGameCamera& cam) {
    cam.SetTargetFOV(_defaultFOV);
    _currentRotationValue = NormalRotation;
    _currentRotationDirection = 0;
    _tapObserver = TapController::OnTap().Subscribe([this, &cam](Tap* const& tap) {
        if (tap) OnTap(cam, *tap);
    });
}

void TapResponsiveVCamRotation::OnTap(InGameCamera& cam, const Tap& tap) {
    const int next = NextDirection(_currentRotationDirection, KindOf(tap));
    if (next != _currentRotationDirection) {
        _currentRotationDirection = next;
        // At level 250 the constructor stores -(20 + 40 * 0.5) = -40, so left tilts z to -40 and
        // right to 40; from level 500 on the clamp holds the tilt at 60 degrees.
        _currentRotationValue = next == 1 ? LeftRotation() : next == -1 ? RightRotation() : NormalRotation;
    }
    cam.SetTargetVCamRotation(_currentRotationValue);
}

// ---- TapResponsiveZoom ----

void TapResponsiveZoom::StartControl(InGameCamera& cam) {
    zoomIn = true;
    cam.SetTargetFOV(zoomInFOV);
    // The tap itself is not looked at, so unlike in the rotation controllers a null one counts
    // too.
    _tapObserver = TapController::OnTap().Subscribe([this, &cam](Tap* const&) {
        zoomIn = !zoomIn;
        cam.SetTargetFOV(zoomIn ? zoomInFOV : zoomOutFOV);
    });
}

std::unique_ptr<TapResponsiveCameraController> CreateCameraController(int level) {
    const CameraControllerChoice choice = TapResponsiveCameraControllerFactory::Get(level);
    switch (choice.Kind) {
        case CameraControllerKind::TapResponsiveVCamRotation:
            return std::make_unique<TapResponsiveVCamRotation>(choice.DefaultFov, choice.Level);
        case CameraControllerKind::TapResponsiveZoom:
            return std::make_unique<TapResponsiveZoom>(choice.ZoomInFov, choice.ZoomOutFov);
        case CameraControllerKind::TapResponsiveRotation:
            // Leads to the return below, which also catches a kind outside the listed values.
            break;
    }
    return std::make_unique<TapResponsiveRotation>(choice.DefaultFov);
}

}  // namespace brindle
