#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/scene_bridge.h"
#include "engine/rx/static_event.h"
#include "engine/scene/component.h"
#include "player/player.h"
#include "track/tile.h"

namespace brindle {

class PlayerObject;

// Decides every frame which tile the runner stands on, reports skipped tiles and applies the death
// rules. The tile under the runner is chosen among the tiles whose tile objects its trigger overlaps.
class TileStepController : public scene::Component, public physics::ITriggerListener {
public:
    // The runner it serves: required, so a scene cannot leave it out.
    explicit TileStepController(PlayerObject& player) : playerObject(&player) {}

    PlayerObject* const playerObject;

    // Set in the scene. Seconds after the first frame in which nothing is stepped on and nothing kills.
    float bufferTime = 0.2f;

    // Raised when the runner passed two or more tiles of a stage in one frame.
    static inline rx::StaticEvent<> OnSkipTile;

    void OnTriggerEnter2D(physics::Collider2D& other) override;
    void OnTriggerExit2D(physics::Collider2D& other) override;

    // The overlap set by hand, for callers without colliders; `contact` identifies the contact.
    void AddOverlap(const void* contact, Tile& tile);
    void RemoveOverlap(const void* contact);
    std::size_t OverlapCount() const { return _tilesOverlapped.size(); }

    // This frame's tile under the runner.
    Tile* ClosestTile() const { return _closestTile; }
    // The choice among `tiles` for a runner at `position`: a start tile wins, then the nearest,
    // the earlier entry winning ties. Null for none.
    static Tile* FindClosest(const std::vector<Tile*>& tiles, glm::vec2 position);

protected:
    void Awake() override;
    void Update() override;

private:
    // Keyed by the contact, not the tile: a tile object that goes back to its pool has unlinked its
    // tile by the time its exit arrives.
    struct Overlap {
        const void* contact;
        Tile* tile;
    };

    brindle::Player* _player = nullptr;
    std::vector<Overlap> _tilesOverlapped;
    std::vector<Tile*> _candidates;
    Tile* _closestTile = nullptr;
    Tile* _previousClosestTile = nullptr;
};

}  // namespace brindle
