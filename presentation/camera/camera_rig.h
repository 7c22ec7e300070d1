#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/rx/observable.h"
#include "presentation/camera/camera_rig_settings.h"

namespace brindle::core {
class Clock;
}
namespace brindle::scene {
class GameObject;
class Scene;
class Transform;
}  // namespace brindle::scene
namespace brindle::tween {
class TweenManager;
}
namespace brindle::vcam {
class CameraBrain;
class TargetGroup;
class VirtualCamera;
}  // namespace brindle::vcam

namespace brindle {

class BackgroundCamera;
class BirdEyeCam;
class IPlayer;
class InGameCamera;
class LevelBirdEyeCam;

// What the camera rig needs from the rest of the game-play scene.
struct CameraRigLinks {
    scene::GameObject* playerObject = nullptr;  // the runner's object
    const IPlayer* player = nullptr;            // its model
    // StartTileManager's CurrentStartTile and NextStartTile as transforms.
    rx::Observable<scene::Transform*> currentStartTile;
    rx::Observable<scene::Transform*> nextStartTile;
    tween::TweenManager* tweens = nullptr;  // none: the main one
    const core::Clock* clock = nullptr;     // none: the main loop's
    // For the bird's-eye view of the whole stage: the stage's tiles on the track (LevelBirdEyeCam);
    // and for both views the window's width over its height.
    std::function<void(std::vector<glm::vec3>&)> stageTiles;
    std::function<float()> viewAspect;
};

// The objects BuildCameraRig made. The renderer's camera adapter reads `brain`.
struct CameraRig {
    InGameCamera* inGameCamera = nullptr;
    vcam::VirtualCamera* gameplayVCam = nullptr;
    BirdEyeCam* birdEyeCam = nullptr;
    vcam::VirtualCamera* birdEyeVCam = nullptr;
    vcam::TargetGroup* levelTargetGroup = nullptr;
    LevelBirdEyeCam* levelBirdEyeCam = nullptr;
    vcam::CameraBrain* brain = nullptr;
    BackgroundCamera* backgroundCamera = nullptr;
};

// Creates the cameras of the game-play scene with `settings`. The order of creation is the order
// of their LateUpdates: the rig and the bird's-eye camera move first, then the brain places the
// real camera, then the background camera follows it.
CameraRig BuildCameraRig(scene::Scene& scene, const CameraRigLinks& links,
                         const CameraRigSettings& settings = {});

}  // namespace brindle
