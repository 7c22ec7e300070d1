/*
 * Swells a tile's drawn entity for a moment when an accepted tap names that tile. The subscription
 * made in Awake calls Begin, which enables the component so that Update advances the time and
 * writes the scale until End disables it again. The sign of _elapsed alone tells whether a cue is
 * running.
 */
#include "presentation/tiles/tile_tap_cue.h"

#include <cmath>

#include "engine/entities/components.h"
#include "engine/entities/world.h"
#include "engine/scene/game_object.h"
#include "presentation/tiles/tile_mesh_entity_generator.h"
#include "track/tap.h"
#include "track/tap_controller.h"
#include "world/tile_object.h"

namespace brindle {

float TileTapCue::Growth(float elapsed) {
    if (!(elapsed > 0.0f) || elapsed >= Seconds) return 0.0f;
    // Quick to swell, slower to settle: a half sine over a time pulled towards the start.
    const float t = std::sqrt(elapsed / Seconds);
    // The peak falls at a quarter of the time: 0.075 s of 0.3 s gives t = 0.5, sine 1 and growth
    // 0.25.
    return PeakGrowth * std::sin(t * 3.14159265f);
}

void TileTapCue::Awake() {
    if (tileObject == nullptr) tileObject = Object().GetComponent<TileObject>();
    if (generator == nullptr) generator = Object().GetComponent<TileMeshEntityGenerator>();
    // Pooled tile objects wake once: these subscriptions last for the object's whole life.
    _taps = TapController::OnTap().Subscribe([this](Tap* const& tap) {
        if (tap != nullptr && tileObject != nullptr && tileObject->LinkedTile().Value() != nullptr &&
            tap->TileId == tileObject->Id())
            Begin();
    });
    if (tileObject != nullptr)
        Lifetime().Add(tileObject->OnTileRemoved().Subscribe([this](const rx::Unit&) { _elapsed = -1.0f; }));
    // Visited every frame only while a cue runs.
    SetEnabled(false);
}

// A tap during a running cue restarts it from zero.
void TileTapCue::Begin() {
    _elapsed = 0.0f;
    SetEnabled(true);
}

void TileTapCue::Update() {
    // Removing the tile only makes _elapsed negative, so the component switches itself off here on
    // its next visit.
    if (!IsCueing()) {
        SetEnabled(false);
        return;
    }
    _elapsed += _loop.GetClock().DeltaTime();
    if (_elapsed >= Seconds) {
        End();
        return;
    }
    Apply(Growth(_elapsed));
}

void TileTapCue::End() {
    Apply(0.0f);
    _elapsed = -1.0f;
    SetEnabled(false);
}

void TileTapCue::Apply(float growth) {
    if (generator == nullptr || tileObject == nullptr) return;
    const Tile* tile = tileObject->LinkedTile().Value();
    const entities::Entity entity = generator->CurrentEntity();
    entities::World& world = entities::World::Default();
    if (tile == nullptr || !entity.IsValid() || !world.IsAlive(entity)) return;
    auto* scale = world.Get<entities::NonUniformScale>(entity);
    if (scale == nullptr) return;
    // Computed from the tile's own scale, not the entity's current one, so growth never compounds
    // over frames and zero growth restores the exact size.
    const glm::vec2 flat = TileMeshEntityGenerator::FlatScale(*tile) * (1.0f + growth);
    scale->value.x = flat.x;
    scale->value.y = flat.y;
}

}  // namespace brindle
