#pragma once

#include <glm/glm.hpp>

#include "engine/tween/ease.h"

namespace brindle {

// How a target change of the in-game camera eases in.
struct TargetTween {
    float duration;
    tween::Ease ease;
};

// The tweens InGameCamera starts on each change of its three targets.
struct InGameCameraTweens {
    TargetTween rotationTween{1.0f, tween::Ease::OutQuint};      // roll of the rig
    TargetTween vCamRotationTween{0.7f, tween::Ease::OutQuint};  // tilt of the gameplay virtual camera
    TargetTween sizeTween{0.8f, tween::Ease::OutQuint};          // field of view of its lens
};

// How the in-game camera frames the track in a window narrower than a wide one. It stands back by
// referenceAspect / aspect, at most maxDolly, so the track ahead spans the window's width nearly as
// in a wide window; and it aims from the runner towards the middle of the next leadTiles tiles, by
// lead per unit of that dolly beyond 1 (at most all the way), so a leg about to run sideways is in
// sight before the turn. The aim eases to a new middle with a time constant of leadSeconds.
struct PortraitFraming {
    float referenceAspect = 1.0f;
    float maxDolly = 2.0f;
    float lead = 0.0f;
    int leadTiles = 8;
    float leadSeconds = 0.5f;
};

// Every value the game-play scene sets on its cameras, in one place. BuildCameraRig applies them.
struct CameraRigSettings {
    InGameCameraTweens inGameCamera;
    PortraitFraming portraitFraming;

    // The rig stands this far off the track plane (negative z: the camera's side); InGameCamera
    // keeps it as the offset from the runner.
    float rigHeight = -14.0f;
    // The gameplay virtual camera sits under the rig, back along -y so that its 45 degree tilt
    // looks at the runner, and starts from the scene's pose and lens until the first stage eases in.
    glm::vec3 gameplayVCamLocalPosition{0.0f, -14.0f, 0.0f};
    glm::vec3 gameplayVCamEuler{-45.0f, 0.0f, 0.0f};
    float gameplayVCamFieldOfView = 60.0f;
    int gameplayVCamPriority = 10;  // below the bird's-eye camera's "on" priority

    // The bird's-eye camera: its height off the track, the priorities it switches between, its
    // place relative to the runner in the track plane, and how it frames the stage's start tiles.
    float birdEyeHeight = -45.0f;
    int birdEyeOnPriority = 100;
    int birdEyeOffPriority = 0;
    glm::vec2 birdEyeFollowOffset{0.0f, 3.0f};
    float birdEyeGroupFill = 0.8f;
    float birdEyeMaxFieldOfView = 90.0f;

    // Each start tile in the level target group.
    float startTileWeight = 1.0f;
    float startTileRadius = 5.0f;

    // The real camera's blend between the gameplay and bird's-eye views.
    float blendTime = 1.0f;
    tween::Ease blendEase = tween::Ease::InOutCubic;

    // The background camera turns by this share of the main camera's rotation.
    float backgroundRotationFraction = 0.3f;
};

}  // namespace brindle
