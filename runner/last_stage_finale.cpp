/*
 * Ends the game at the last stage's end tile. The stepping subscription only remembers that tile;
 * Update() then waits until the runner, still alive, has reached its centre, and Finish() runs
 * once.
 */
#include "runner/last_stage_finale.h"

#include <glm/geometric.hpp>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "progress/level_progress_manager.h"
#include "runner/player_object.h"
#include "state/game_state.h"
#include "state/level.h"
#include "track/tile.h"
#include "track/tile_id_decoder.h"

namespace brindle {

void LastStageFinale::Start() {
    if (celebration != nullptr) celebration->SetActive(false);
    playerObject->Player()
        .TileSteppingOn()
        .Subscribe([this](Tile* const& tile) {
            if (_finished || tile == nullptr || tile->Type != TileType::End) return;
            if (TileIDDecoder::GetLevel(tile->Id) == Level::LevelMax) _endTile = tile;
        })
        .AddTo(Lifetime());
}

void LastStageFinale::Update() {
    if (_finished || _endTile == nullptr) return;
    if (playerObject->Player().IsDead().Value()) return;
    // On at the centre of the platform, so the runner stands on it rather than at its edge.
    const glm::vec2 along = playerObject->Player().Position - _endTile->Position;
    // The dot product is the signed distance past the centre along the running direction. Heading
    // (0, 1) to a centre at y = 10, y = 9.6 gives -0.4 and waits, while 10.1 finishes.
    if (glm::dot(along, glm::vec2(playerObject->Player().Direction().Value())) < 0.0f) return;
    Finish();
}

void LastStageFinale::Finish() {
    _finished = true;
    // Halt() ends the run as Finished before the clear is reported.
    playerObject->Halt();
    // LevelProceeder clears a stage only on entering the next, so the last one has to be cleared
    // here.
    Level::ClearLevel(Level::LevelMax);
    LevelProgressManager::HandleLevelClear(Level::LevelMax);
    if (celebration != nullptr) celebration->SetActive(true);
    core::MainLoop()
        .GetTimers()
        .After(core::TimeDomain::Game, celebrationSeconds,
               [] {
                   GameState::SetState(GameState::State::GameOver);
                   LevelProgressManager::ClearRealtimeProgress();
               })
        .AddTo(Lifetime());
}

}  // namespace brindle
