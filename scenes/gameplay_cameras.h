#pragma once

#include "engine/scene/component.h"
#include "presentation/camera/camera_rig.h"

namespace brindle::render {
class CameraComponent;
}  // namespace brindle::render
namespace brindle::art {
class ArtLibrary;
}

namespace brindle {

class MapGenerator;
class PlayerObject;
class StartTileManager;

// Hands the camera brain's lens to the renderer's camera on the same object; the brain already
// places the object. Add it after the brain so it copies this frame's blend.
class BrainCameraAdapter : public scene::Component {
public:
    const vcam::CameraBrain* brain = nullptr;
    render::CameraComponent* camera = nullptr;

protected:
    void LateUpdate() override;
};

// Clears the background camera's picture to the current stage's ground colour.
class BackgroundLook : public scene::Component {
public:
    render::CameraComponent* camera = nullptr;

protected:
    void Start() override;
};

// The engine layer only the background camera draws.
inline constexpr int BackgroundLayer = 20;

// The game-play cameras: the rig of the in-game camera on the runner and the start tiles, the real
// camera the brain drives (drawing everything but the background layer), and the background camera
// under it. With `art` the background camera takes the stage's ground colour.
CameraRig AddGamePlayCameras(scene::Scene& scene, PlayerObject& runner, StartTileManager& startTiles,
                             const MapGenerator& map, const art::ArtLibrary* art);

}  // namespace brindle
