/*
 * Works out each frame which tile the runner is on and whether that kills it. Trigger callbacks
 * maintain a list of overlapped tiles; Update picks the closest one, passes it to the player,
 * compares it with the previous frame's tile for skips and then checks for death. The player is
 * told of the tile before the death check, so the rules judge the current step. Nothing happens
 * until Awake has stored the player and the buffer time has run out.
 */
#include "runner/tile_step_controller.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "player/game_over_checker.h"
#include "runner/player_object.h"
#include "state/side_simulation.h"
#include "track/tile_id_decoder.h"
#include "world/tile_object.h"

namespace brindle {
namespace {

constexpr std::size_t ReservedOverlaps = 32;
// More than two steps forward in one frame.
constexpr int SkipSteps = 3;

}  // namespace

void TileStepController::Awake() {
    _tilesOverlapped.reserve(ReservedOverlaps);
    _candidates.reserve(ReservedOverlaps);
    _player = &playerObject->Player();
}

void TileStepController::OnTriggerEnter2D(physics::Collider2D& other) {
    const TileObject* tileObject = other.Object().GetComponent<TileObject>();
    if (tileObject == nullptr) return;
    Tile* tile = tileObject->LinkedTile().Value();
    // A tile object with no linked tile adds no overlap.
    if (tile != nullptr) AddOverlap(&other, *tile);
}

void TileStepController::OnTriggerExit2D(physics::Collider2D& other) {
    RemoveOverlap(&other);
}

void TileStepController::AddOverlap(const void* contact, Tile& tile) {
    // Keeps one entry per contact: entering again replaces the tile and moves the entry to the end
    // of the list.
    RemoveOverlap(contact);
    _tilesOverlapped.push_back({contact, &tile});
}

void TileStepController::RemoveOverlap(const void* contact) {
    std::erase_if(_tilesOverlapped, [contact](const Overlap& o) { return o.contact == contact; });
}

Tile* TileStepController::FindClosest(const std::vector<Tile*>& tiles, glm::vec2 position) {
    Tile* closest = nullptr;
    float best = 0.0f;
    for (Tile* tile : tiles) {
        // Returns at once whatever the distances, so a start tile wins even when another tile is
        // nearer.
        if (tile->Type == TileType::Start) return tile;
        const float distance = glm::distance(tile->Position, position);
        // The strict comparison lets the earlier tile keep a tie.
        if (closest == nullptr || distance < best) {
            closest = tile;
            best = distance;
        }
    }
    return closest;
}

void TileStepController::Update() {
    if (_player == nullptr) return;
    // The frame that uses up the last of the buffer still returns, so stepping begins one frame
    // later.
    if (bufferTime > 0.0f) {
        bufferTime -= core::MainLoop().GetClock().DeltaTime();
        return;
    }
    const glm::vec2 position(GetTransform().Position());

    _previousClosestTile = _closestTile;
    _candidates.clear();
    for (const Overlap& overlap : _tilesOverlapped) _candidates.push_back(overlap.tile);
    _closestTile = FindClosest(_candidates, position);

    // With no tile under the runner the player is not told, but the death check below still runs
    // and gets null.
    if (_closestTile != nullptr) _player->StepOnTile(_closestTile);

    if (_previousClosestTile != nullptr && _closestTile != nullptr) {
        const int previous = _previousClosestTile->Id;
        const int current = _closestTile->Id;
        // Orders are compared only within one stage. Going from order 4 to 7 is a difference of 3
        // and counts as a skip; 4 to 6 does not.
        if (TileIDDecoder::GetLevel(previous) == TileIDDecoder::GetLevel(current) &&
            TileIDDecoder::GetOrder(current) - TileIDDecoder::GetOrder(previous) >= SkipSteps) {
            if (!SideSimulation::Is()) OnSkipTile.Invoke();
        }
    }

    // A dead or finished runner is not checked again, so Die() is not repeated from here.
    if (!_player->IsDead().Value() && !_player->HasFinished().Value() &&
        GameOverChecker::CheckOver(*_player, position, _closestTile)) {
        _player->Die();
    }
}

}  // namespace brindle
