#include "scenes/gameplay_cameras.h"

#include "art/palette.h"
#include "engine/render/scene/camera_component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/vcam/camera_brain.h"
#include "generation/level_gimmick.h"
#include "presentation/camera/background_camera.h"
#include "runner/player_object.h"
#include "state/level.h"
#include "world/start_tile_manager.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

// Values set in the scene.
constexpr float NearClip = 0.3f;
constexpr float FarClip = 400.0f;
constexpr int BackgroundDepth = -10;
constexpr int MainDepth = 0;
// Close enough that a tile, its marker and the runner read clearly at 600 px high, far enough to see
// a few turns ahead: about 11 units from the runner along the 45 degree view.
constexpr float RigHeight = -8.0f;
constexpr glm::vec3 GameplayVCamOffset{0.0f, -8.0f, 0.0f};

CameraRigSettings RigSettings() {
    CameraRigSettings settings;
    settings.rigHeight = RigHeight;
    settings.gameplayVCamLocalPosition = GameplayVCamOffset;
    return settings;
}

}  // namespace

void BrainCameraAdapter::LateUpdate() {
    if (brain != nullptr && camera != nullptr) camera->fieldOfView = brain->FieldOfView();
}

void BackgroundLook::Start() {
    if (camera == nullptr) return;
    Lifetime().Add(Level::Current().Subscribe([this](const int& level) {
        const LevelGimmick::Gimmick gimmick = LevelGimmick::Get(level);
        camera->backgroundColor = art::PaletteOf(gimmick).ground;
    }));
}

CameraRig AddGamePlayCameras(scene::Scene& scene, PlayerObject& runner, StartTileManager& startTiles,
                             const art::ArtLibrary* art) {
    CameraRigLinks links;
    links.playerObject = &runner.Object();
    links.player = &runner.Player();
    // The places, not the tile objects: those are pooled and parked far away once removed.
    links.currentStartTile = startTiles.CurrentStartPlace().AsObservable();
    links.nextStartTile = startTiles.NextStartPlace().AsObservable();
    CameraRig rig = BuildCameraRig(scene, links, RigSettings());

    scene::GameObject& main = rig.brain->Object();
    auto& camera = main.AddComponent<render::CameraComponent>();
    camera.depth = MainDepth;
    camera.nearClipPlane = NearClip;
    camera.farClipPlane = FarClip;
    camera.clearColor = false;  // over the background camera's picture
    camera.cullingMask = ~(1u << BackgroundLayer);
    auto& adapter = main.AddComponent<BrainCameraAdapter>();
    adapter.brain = rig.brain;
    adapter.camera = &camera;

    scene::GameObject& background = rig.backgroundCamera->Object();
    auto& backgroundCamera = background.AddComponent<render::CameraComponent>();
    backgroundCamera.depth = BackgroundDepth;
    backgroundCamera.nearClipPlane = NearClip;
    backgroundCamera.farClipPlane = FarClip;
    backgroundCamera.cullingMask = 1u << BackgroundLayer;
    backgroundCamera.backgroundColor = {0.55f, 0.78f, 0.55f, 1.0f};
    if (art == nullptr) return rig;
    background.AddComponent<BackgroundLook>().camera = &backgroundCamera;
    return rig;
}

}  // namespace brindle
