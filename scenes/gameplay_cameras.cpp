#include "scenes/gameplay_cameras.h"

#include "art/art_library.h"
#include "art/palette.h"
#include "art/ui_pictures.h"
#include "engine/canvas/canvas.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/vcam/camera_brain.h"
#include "generation/level_gimmick.h"
#include "presentation/camera/background_camera.h"
#include "presentation/camera/level_bird_eye_cam.h"
#include "runner/player_object.h"
#include "state/contrast_setting.h"
#include "state/level.h"
#include "track/tile_id_decoder.h"
#include "world/map_generator.h"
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
// In a narrower window the camera stands back until the track ahead spans the width as in a square
// one: at 480 x 800 about 1.7 times as far.
constexpr float PortraitReferenceAspect = 1.1f;
constexpr float PortraitMaxDolly = 2.5f;
constexpr float PortraitLead = 1.5f;
constexpr int PortraitLeadTiles = 10;
constexpr float PortraitLeadSeconds = 0.4f;
constexpr float FallMarkSize = 1.6f;  // world units, before the bird's-eye view scales it to the stage

CameraRigSettings RigSettings() {
    CameraRigSettings settings;
    settings.rigHeight = RigHeight;
    settings.gameplayVCamLocalPosition = GameplayVCamOffset;
    settings.portraitFraming = {PortraitReferenceAspect, PortraitMaxDolly, PortraitLead, PortraitLeadTiles,
                                PortraitLeadSeconds};
    return settings;
}

}  // namespace

void BrainCameraAdapter::LateUpdate() {
    if (brain != nullptr && camera != nullptr) camera->fieldOfView = brain->FieldOfView();
}

void BackgroundLook::Start() {
    if (camera == nullptr) return;
    auto apply = [this] {
        const LevelGimmick::Gimmick gimmick = LevelGimmick::Get(Level::Current().Value());
        camera->backgroundColor =
            (ContrastSetting::High() ? art::HighContrastPaletteOf(gimmick) : art::PaletteOf(gimmick)).ground;
    };
    Lifetime().Add(Level::Current().Subscribe([apply](const int&) { apply(); }));
    Lifetime().Add(ContrastSetting::Property().Subscribe([apply](const int&) { apply(); }));
}

CameraRig AddGamePlayCameras(scene::Scene& scene, PlayerObject& runner, StartTileManager& startTiles,
                             const MapGenerator& map, const art::ArtLibrary* art) {
    CameraRigLinks links;
    links.playerObject = &runner.Object();
    links.player = &runner.Player();
    // The places, not the tile objects: those are pooled and parked far away once removed.
    links.currentStartTile = startTiles.CurrentStartPlace().AsObservable();
    links.nextStartTile = startTiles.NextStartPlace().AsObservable();
    const MapGenerator* tiles = &map;
    links.stageTiles = [tiles](std::vector<glm::vec3>& out) {
        const int first = TileIDDecoder::LevelToId(Level::Current().Value());
        for (int order = 0; order < TileIDDecoder::LevelStride; ++order)
            if (const TileObject* tile = tiles->GetTileObject(first + order))
                out.push_back(tile->GetTransform().Position());
    };
    links.viewAspect = [] {
        const glm::vec2 screen = canvas::Canvas::ScreenSize();
        return screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    };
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

    // Where the runner fell, for the bird's-eye view: a red ring with a cross, facing the camera.
    scene::GameObject& mark = scene.CreateObject("FallMark");
    auto& sprite = mark.AddComponent<render::SpriteRenderer>();
    const art::SpriteRef picture = art->Sprite(art::Sheet::Ui, art::regions::FallMark);
    sprite.texture = picture.texture;
    sprite.SetRegion(picture.uvRect);
    sprite.size = glm::vec2(FallMarkSize);
    rig.levelBirdEyeCam->fallMark = &mark;
    return rig;
}

}  // namespace brindle
