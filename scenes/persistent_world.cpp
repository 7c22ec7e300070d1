#include "scenes/persistent_world.h"

#include <array>
#include <cstdint>
#include <optional>

#include "art/art_library.h"
#include "engine/core/slot_store.h"
#include "engine/physics/scene_bridge.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "presentation/background_object_dictionary.h"
#include "presentation/player/runner_look.h"
#include "presentation/tiles/tile_mesh_entity_generator.h"
#include "presentation/tiles/tile_tap_cue.h"
#include "presentation/world/gate_portal.h"
#include "presentation/world/world_look.h"
#include "scenes/persistent_sound.h"
#include "state/text_scale_setting.h"
#include "ui/text_size_follower.h"
#include "world/collectibles.h"
#include "world/gate.h"
#include "world/interactable.h"
#include "world/object_pool.h"
#include "world/tap_object.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// Preload counts: a stage has at most 113 tiles, 57 taps and 56 plain normal tiles, and the track
// holds the stage being run plus the whole next one; pools still grow on demand past these.
constexpr int TilePreload = 240;
constexpr int TapPreload = 64;
constexpr int StarPreload = 6;
constexpr int RabbitPreload = 4;
constexpr int GemPreload = 112;

// Tile colliders (sensors on TrackLayer). A tile object is scaled by its tile's scale s, so a 1 x 1
// local box covers s x s and consecutive tiles meet edge to edge.
//
// A start tile keeps scale 1. Its first code tile lies 2 s ahead and the previous stage's end tile
// 0.5 s_prev + 1.5 s behind, so a fixed 3 x 3 area leaves a seam of 1.5 (s - 1) on each side when
// s > 1 (0.17 units at s = 1.11, stages up to 47), where a small runner trigger touches no tile and
// the runner would fall. The start area therefore grows to 3 max(1, s) square: for s > 1 it meets both
// neighbours exactly; for s <= 1 it is the plain 3 x 3 and overlaps them slightly, which is harmless
// because a start tile wins the closest-tile choice.
constexpr glm::vec2 TileColliderSize{1.0f, 1.0f};
constexpr glm::vec2 StartColliderSize{3.0f, 3.0f};
constexpr bool StartAreaFollowsTileScale = true;

// Collectibles keep scale 1 (children of their pools), so these radii are in world units. Gem pieces
// and rabbit markers are well inside a tile and reached by a runner near the centre line.
constexpr float CollectibleTriggerRadius = 0.35f;
// A star is collected when the runner's centre passes within 0.3 of the star's (this plus the
// runner's trigger, 0.2): a turn up to 3.6 frames early or late still collects it at 5 units per
// second, the fastest stage of the first half hour, and 6 frames at the 3 units per second of the
// first stages. A turn timed farther off runs the leg after it more than 0.3 beside the centre line
// and passes its stars, while half a tile (0.5 to 0.56 on those stages) still holds the runner: a
// deliberate early or late turn of 4 to 6 frames clears a stage without a star. The autopilot,
// within half a frame of the centre, still collects every star at every speed.
constexpr float StarRadius = 0.1f;

// Placeholder art until the procedural pictures land: one flat colour per gimmick.
constexpr std::array<glm::vec4, 7> GimmickColours{{
    {0.55f, 0.80f, 0.95f, 1.0f},  // Basic
    {0.95f, 0.75f, 0.45f, 1.0f},  // Zoom
    {0.95f, 0.45f, 0.40f, 1.0f},  // Fast
    {0.65f, 0.90f, 0.55f, 1.0f},  // Small
    {0.75f, 0.60f, 0.95f, 1.0f},  // Roll
    {0.98f, 0.90f, 0.50f, 1.0f},  // Rabbit
    {0.50f, 0.85f, 0.80f, 1.0f},  // Narrow
}};

// ---------------------------------------------------------------------------------------------

}  // namespace

float StarTriggerRadius() {
    return StarRadius;
}

namespace {

// Made once per engine context: it holds the gates' font, uploaded into that context's renderer.
const WorldLook& SharedWorldLook(render::Renderer* renderer, const art::ArtLibrary* art) {
    struct Shared {
        std::optional<WorldLook> look;
    };
    std::optional<WorldLook>& look = core::ContextSlots().Get<Shared>().look;
    if (!look) look = WorldLook::Make(renderer, art);
    return *look;
}

physics::PhysicsScene& PhysicsOf(const PersistentWorldSettings& settings) {
    return settings.physics != nullptr ? *settings.physics : physics::PhysicsScene::Main();
}

scene::Template TileTemplate(physics::PhysicsScene& physics, const art::ArtLibrary* art) {
    return scene::Template("TileObject", [&physics, art](scene::GameObject& root) {
        root.SetLayer(TrackLayer);
        root.AddComponent<PoolableObject>();
        auto& collider = root.AddComponent<physics::BoxCollider2D>(physics);
        collider.isTrigger = true;
        collider.size = TileColliderSize;
        auto& tile = root.AddComponent<TileObject>();
        tile.collider = &collider;
        tile.tileColliderSize = TileColliderSize;
        tile.startColliderSize = StartColliderSize;
        tile.startAreaFollowsTileScale = StartAreaFollowsTileScale;
        // The track is drawn as instanced entities; headless runs draw nothing and make none.
        if (art != nullptr) {
            auto& generator = root.AddComponent<TileMeshEntityGenerator>();
            generator.tileObject = &tile;
            auto& cue = root.AddComponent<TileTapCue>();
            cue.tileObject = &tile;
            cue.generator = &generator;
        }
    });
}

// `marker` is the tap marker's look; none headless.
scene::Template TapTemplate(std::optional<MarkerLook> marker) {
    return scene::Template("TapObject", [marker](scene::GameObject& root) {
        root.AddComponent<PoolableObject>();
        root.AddComponent<TapObject>();
        if (marker) AddTapMarkerLook(root, *marker);
    });
}

// `addLook` puts the collectible's picture on it; none headless.
using AddLook = void (*)(scene::GameObject& root, const WorldLook& look);
template <typename T>
scene::Template CollectibleTemplate(const char* name, physics::PhysicsScene& physics, const WorldLook* look,
                                    AddLook addLook, float radius = CollectibleTriggerRadius) {
    return scene::Template(name, [&physics, look, addLook, radius](scene::GameObject& root) {
        root.SetLayer(TrackLayer);
        auto& poolable = root.AddComponent<PoolableObject>();
        auto& interactable = root.AddComponent<Interactable>();
        auto& trigger = root.AddComponent<physics::CircleCollider2D>(physics);
        trigger.isTrigger = true;
        trigger.radius = radius;
        auto& collectible = root.AddComponent<T>();
        collectible.interactable = &interactable;
        collectible.poolable = &poolable;
        if (look != nullptr) addLook(root, *look);
    });
}

void AddPool(scene::Scene& scene, const char* key, scene::Template copy, int preload) {
    scene::GameObject& object = scene.CreateObject(std::string(key) + "Pool");
    auto& pool = object.AddComponent<ObjectPool>();
    pool.key = key;
    pool.registerToDictionary = true;
    pool.limitPooling = false;
    pool.preload = preload;
    pool.poolingTemplate = std::move(copy);
}

render::TextureHandle SolidTexture(render::Renderer& renderer, glm::vec4 colour) {
    render::TextureDesc desc;
    desc.width = 1;
    desc.height = 1;
    desc.filter = render::TextureFilter::Nearest;
    for (int i = 0; i < 4; ++i) desc.pixels.push_back(static_cast<std::uint8_t>(colour[i] * 255.0f));
    return renderer.CreateTexture(desc);
}

void AddArtTables(scene::Scene& scene, render::Renderer* renderer, const art::ArtLibrary* art) {
    auto& dictionary =
        scene.CreateObject("BackgroundObjectDictionary").AddComponent<BackgroundObjectDictionary>();
    if (art != nullptr) {
        dictionary.backgroundData = BackgroundObjectDictionary::DataFrom(*art);
        return;
    }
    render::MeshHandle mesh;
    if (renderer != nullptr) mesh = renderer->CreateMesh(render::MakeBox({1.0f, 1.0f, 1.0f}));
    for (std::size_t g = 0; g < GimmickColours.size(); ++g) {
        BackgroundObjectDictionary::BackgroundData data;
        data.gimmick = static_cast<LevelGimmick::Gimmick>(g);
        if (renderer != nullptr) {
            const glm::vec4 colour = GimmickColours[g];
            render::MaterialDesc material;
            material.shader = render::ShaderKind::LitVertexColor;
            material.SetColor(render::properties::Color(), colour);
            data.objectList.push_back({mesh, renderer->CreateMaterial(material)});
            data.plainSprite.texture =
                SolidTexture(*renderer, colour * 0.8f + glm::vec4(0.0f, 0.0f, 0.0f, 0.2f));
            data.portalSprite.texture = SolidTexture(*renderer, colour);
            data.buttonSprite.texture = SolidTexture(*renderer, colour);
        }
        dictionary.backgroundData.push_back(std::move(data));
    }
}

}  // namespace

void BuildPersistentWorld(scene::Scene& scene, const PersistentWorldSettings& settings) {
    physics::PhysicsScene& physics = PhysicsOf(settings);
    // The art tables first: gates read them as soon as the first stage is built.
    const art::ArtLibrary* art = settings.art;
    AddArtTables(scene, settings.renderer, art);
    AddPool(scene, "Tile", TileTemplate(physics, art), TilePreload);
    std::optional<MarkerLook> marker;
    if (art != nullptr) marker = MarkerLook::Make(settings.renderer, art);
    AddPool(scene, "Tap", TapTemplate(marker), TapPreload);
    const WorldLook* look = art != nullptr ? &SharedWorldLook(settings.renderer, art) : nullptr;
    AddPool(scene, "Star",
            CollectibleTemplate<StarObject>(
                "StarObject", physics, look,
                [](scene::GameObject& root, const WorldLook& l) { AddStarLook(root, l); }, StarRadius),
            StarPreload);
    AddPool(scene, "Rabbit",
            CollectibleTemplate<RabbitTile>("RabbitTile", physics, look, AddRabbitMarkerLook), RabbitPreload);
    AddPool(scene, "Gem",
            CollectibleTemplate<GemObject>(
                "GemObject", physics, look,
                [](scene::GameObject& root, const WorldLook& l) { AddGemLook(root, l); }),
            GemPreload);
    if (settings.sound) BuildPersistentSound(scene);
    scene.CreateObject("TextSize").AddComponent<TextSizeFollower>().percent = &TextScaleSetting::Property();
}

scene::Template MakeGateTemplate(render::Renderer* renderer, const art::ArtLibrary* art) {
    const bool withLook = art != nullptr;
    return scene::Template("Gate", [renderer, art, withLook](scene::GameObject& root) {
        auto& gate = root.AddComponent<Gate>();
        auto& portal = root.AddComponent<GatePortal>();
        portal.gate = &gate;
        portal.renderer = renderer;
        portal.portalMaterial.shader = render::ShaderKind::UnlitTexture;
        portal.portalMaterial.SetColor(render::properties::Color(), glm::vec4(1.0f));
        if (withLook) AddGateLook(root, SharedWorldLook(renderer, art));
    });
}

}  // namespace brindle
