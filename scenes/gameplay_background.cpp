#include "scenes/gameplay_background.h"

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/slot_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/vcam/camera_brain.h"
#include "presentation/background/background_decorations.h"
#include "presentation/background/background_height_tweening_system.h"
#include "presentation/background/background_plain_setter.h"
#include "presentation/background/background_swap_system.h"
#include "presentation/camera/camera_rig.h"
#include "scenes/gameplay_cameras.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// The ground lies far behind the decorations, square to the background camera's view, its picture
// repeated so the world's pattern stays fine.
constexpr float GroundDistance = 60.0f;
constexpr float GroundSize = 420.0f;
constexpr float GroundRepeats = 14.0f;

// ---------------------------------------------------------------------------------------------

struct Ground {
    render::MeshHandle mesh;
    render::MaterialHandle material;
};

// Made once per engine context in the game's renderer; every run's ground shares them and sets its
// two pictures and their blend on its own renderer.
const Ground& SharedGround(render::Renderer& renderer) {
    struct Shared {
        std::optional<Ground> ground;
    };
    std::optional<Ground>& ground = core::ContextSlots().Get<Shared>().ground;
    if (!ground) {
        render::MeshData quad = render::MakeQuad(glm::vec2(GroundSize));
        for (render::Vertex& v : quad.vertices) v.uv *= GroundRepeats;
        render::MaterialDesc material;
        material.shader = render::ShaderKind::UnlitTextureBlend;
        material.SetColor(render::properties::Color(), glm::vec4(1.0f));
        ground = Ground{renderer.CreateMesh(quad), renderer.CreateMaterial(material)};
    }
    return *ground;
}

}  // namespace

void AddGamePlayBackground(scene::Scene& scene, const CameraRig& rig, render::Renderer* renderer,
                           const art::ArtLibrary* art) {
    scene::GameObject& systems = scene.CreateObject("BackgroundWorld");
    systems.AddComponent<BackgroundSwapSystem>().backgroundLayer = BackgroundLayer;
    systems.AddComponent<BackgroundHeightTweeningSystem>();
    systems.AddComponent<BackgroundBillboardSystem>();

    if (art == nullptr || renderer == nullptr) return;
    const Ground& shared = SharedGround(*renderer);
    scene::GameObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(BackgroundLayer);
    ground.GetTransform().SetPosition({0.0f, 0.0f, GroundDistance});
    auto& plain = ground.AddComponent<BackgroundPlainSetter>();
    plain.meshRenderer = &ground.AddComponent<render::MeshRenderer>(shared.mesh, shared.material);
    if (rig.brain != nullptr)
        ground.AddComponent<BackgroundImage>().playerCameraRotator = &rig.brain->GetTransform();
}

}  // namespace brindle
