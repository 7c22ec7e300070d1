#include "scenes/gameplay_cameras.h"

#include "art/art_library.h"
#include "art/palette.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/mesh_renderer.h"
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

// The ground lies far under the track, square to the background camera's view, its picture
// repeated so the world's pattern stays fine.
constexpr float GroundDistance = 60.0f;
constexpr float GroundSize = 420.0f;
constexpr float GroundRepeats = 14.0f;

CameraRigSettings RigSettings() {
    CameraRigSettings settings;
    settings.rigHeight = RigHeight;
    settings.gameplayVCamLocalPosition = GameplayVCamOffset;
    return settings;
}

struct Ground {
    render::MeshHandle mesh;
    render::MaterialHandle material;
};

// Made once per process in the game's renderer; every run's ground shares them.
const Ground& SharedGround(render::Renderer& renderer) {
    static const Ground ground = [&renderer] {
        render::MeshData quad = render::MakeQuad(glm::vec2(GroundSize));
        for (render::Vertex& v : quad.vertices) v.uv *= GroundRepeats;
        render::MaterialDesc material;
        material.shader = render::ShaderKind::UnlitTexture;
        material.SetColor(render::properties::Color(), glm::vec4(1.0f));
        return Ground{renderer.CreateMesh(quad), renderer.CreateMaterial(material)};
    }();
    return ground;
}

rx::Observable<scene::Transform*> TransformOf(rx::ReadOnlyReactiveProperty<TileObject*> tile) {
    return tile.AsObservable().Select([](TileObject* const& object) -> scene::Transform* {
        return object != nullptr ? &object->GetTransform() : nullptr;
    });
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
        if (ground != nullptr && art != nullptr)
            ground->SetTexture(render::properties::MainTexture(), art->PlainTexture(gimmick));
    }));
}

CameraRig AddGamePlayCameras(scene::Scene& scene, PlayerObject& runner, StartTileManager& startTiles,
                             render::Renderer* renderer, const art::ArtLibrary* art) {
    CameraRigLinks links;
    links.playerObject = &runner.Object();
    links.player = &runner.Player();
    links.currentStartTile = TransformOf(startTiles.CurrentStartTile());
    links.nextStartTile = TransformOf(startTiles.NextStartTile());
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
    auto& look = background.AddComponent<BackgroundLook>();
    look.camera = &backgroundCamera;
    look.art = art;
    if (renderer != nullptr) {
        const Ground& shared = SharedGround(*renderer);
        scene::GameObject& ground = scene.CreateObject("Ground");
        ground.SetLayer(BackgroundLayer);
        ground.GetTransform().SetPosition({0.0f, 0.0f, GroundDistance});
        look.ground = &ground.AddComponent<render::MeshRenderer>(shared.mesh, shared.material);
    }
    return rig;
}

}  // namespace brindle
