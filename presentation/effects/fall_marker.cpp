/*
 * Turns a fall report into a pair of crossed bars on the reported tile. A report sets the tile,
 * place and scale and zeroes the age; Update then advances that age and Place resizes the bars
 * until AppearSeconds is reached. The bars are made once at zero size, so a later report moves the
 * same pair.
 */
#include "presentation/effects/fall_marker.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/frame_loop.h"
#include "engine/entities/components.h"
#include "runner/player_object.h"
#include "runner/tap_feedback.h"
#include "track/tile_manager.h"

namespace brindle {
namespace {

// Over the tile's top and its tap marker, under the runner's hop.
constexpr float MarkZ = -0.2f;
constexpr float Hidden = 0.0f;

}  // namespace

void FallMarker::Awake() {
    TapFeedback::LastFall()
        .Subscribe([this](const FallReport& fall) {
            // A report with no reason and tile 0 holds no fall and is passed over; either one
            // alone is enough to try a mark.
            if (fall.reason != FallReason::None || fall.tileId != 0) Mark(fall.tileId);
        })
        .AddTo(Lifetime());
}

void FallMarker::Start() {
    _drawn = mesh.IsValid() && material.IsValid();
    if (!_drawn) return;
    entities::World& world = entities::World::Default();
    const entities::Archetype archetype =
        world.CreateArchetype<entities::RenderMesh, entities::LocalToWorld, entities::Translation,
                              entities::Rotation, entities::NonUniformScale, entities::InstanceColor,
                              entities::RenderBounds>();
    for (entities::Entity& bar : _bars) {
        bar = world.Create(archetype);
        *world.Get<entities::RenderMesh>(bar) = {mesh, material, 0};
        *world.Get<entities::RenderBounds>(bar) = {glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, 0.01f)};
        world.Get<entities::NonUniformScale>(bar)->value = glm::vec3(Hidden);
        world.Get<entities::InstanceColor>(bar)->value = color;
    }
    // The bars turn 45 degrees each way about z, so they cross at right angles.
    world.Get<entities::Rotation>(_bars[0])->value = glm::angleAxis(0.7853982f, glm::vec3(0.0f, 0.0f, 1.0f));
    world.Get<entities::Rotation>(_bars[1])->value = glm::angleAxis(-0.7853982f, glm::vec3(0.0f, 0.0f, 1.0f));
}

void FallMarker::OnDestroy() {
    if (!_drawn) return;
    for (entities::Entity bar : _bars) entities::World::Default().Destroy(bar);
}

void FallMarker::Mark(int tileId) {
    const Tile* tile = TileManager::GetTile(tileId);
    // An unknown tile leaves an earlier mark as it was.
    if (tile == nullptr) return;
    _tileId = tileId;
    _at = {tile->Position.x, tile->Position.y, MarkZ};
    _scale = tile->Scale;
    _age = 0.0f;
    Place(0.0f);
}

void FallMarker::Update() {
    // A negative age means nothing is marked yet. The step that passes AppearSeconds still runs,
    // clamped to 1, so the bars end at exactly their full size.
    if (_age < 0.0f || _age >= AppearSeconds) return;
    _age += core::MainLoop().GetClock().DeltaTime();
    Place(std::fmin(_age / AppearSeconds, 1.0f));
}

// Grows past its size and settles: a beat that draws the eye to the tile.
void FallMarker::Place(float t) {
    if (!_drawn) return;
    // Rises to 1.3 at t = 0.6, then falls to 1: t = 0.3 gives 0.65 and t = 0.8 gives 1.15.
    const float beat = t < 0.6f ? 1.3f * t / 0.6f : 1.3f - 0.3f * (t - 0.6f) / 0.4f;
    entities::World& world = entities::World::Default();
    for (entities::Entity bar : _bars) {
        if (auto* translation = world.Get<entities::Translation>(bar)) translation->value = _at;
        if (auto* size = world.Get<entities::NonUniformScale>(bar))
            size->value = glm::vec3(length * _scale * beat, thickness * _scale * beat, 1.0f);
    }
}

}  // namespace brindle
