#include "runner/tap_timing_judge.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "runner/player_object.h"
#include "runner/tile_step_controller.h"
#include "track/tap.h"
#include "track/tap_controller.h"
#include "track/tap_queue.h"
#include "track/tile_manager.h"

namespace brindle {
namespace {

// The direction the runner ran before `tap` turned it to `after`.
glm::vec2 DirectionBefore(const Tap& tap, glm::ivec2 after) {
    // A left turn rotated it a quarter counter-clockwise: undo it clockwise, and the other way round.
    if (dynamic_cast<const LeftTap*>(&tap) != nullptr) return {after.y, -after.x};
    return {-after.y, after.x};
}

// The jump tile a gap belongs to: the last tile before it that is not a gap.
const Tile* JumpTileBefore(const Tile& gap) {
    const Tile* tile = gap.Prev;
    for (int guard = 0; tile != nullptr && tile->Type == TileType::Empty && guard < 1000; ++guard)
        tile = tile->Prev;
    return tile;
}

}  // namespace

void TapTimingJudge::Awake() {
    TapFeedback::Reset();
}

void TapTimingJudge::Start() {
    if (playerObject == nullptr) {
        core::LogError("TapTimingJudge::Start(): playerObject is not set; set it in the scene");
        return;
    }
    TapController::OnTap()
        .Subscribe([this](Tap* const& tap) {
            if (tap != nullptr) OnTap(*tap);
        })
        .AddTo(Lifetime());
    playerObject->Player()
        .IsDead()
        .Subscribe([this](const bool& dead) {
            if (dead) OnDeath();
        })
        .AddTo(Lifetime());
}

void TapTimingJudge::OnTap(const Tap& tap) {
    const Tile* tile = TileManager::GetTile(tap.TileId);
    if (tile == nullptr) return;
    // The tap has just been made: the runner's object stands where the turn pivots, the position the
    // death rules will measure from.
    const glm::vec2 position(GetTransform().Position());
    const Player& player = playerObject->Player();
    const TapJudgement judgement =
        dynamic_cast<const JumpTap*>(&tap) != nullptr
            ? TapJudge::JudgeJump(position, *tile)
            : TapJudge::JudgeTurn(position, DirectionBefore(tap, player.Direction().Value()), *tile);
    TapFeedback::Judged(judgement);
}

FallReport TapTimingJudge::Explain(const TapJudgement& last, const Tile* at, bool jumping, const Tap* head,
                                   const Tile* steppingOn) {
    const int left = steppingOn != nullptr ? steppingOn->Id : 0;
    if (last.timing != TapTiming::None && last.fatal)
        return {last.offset < 0.0f ? FallReason::TooEarly : FallReason::TooLate, last.tileId};
    if (at != nullptr && at->Type == TileType::Empty && !jumping) {
        const Tile* jumpTile = JumpTileBefore(*at);
        const int jumpId = jumpTile != nullptr ? jumpTile->Id : at->Id;
        // Jumped for this gap and still came down on it: the jump started too soon to clear it.
        if (last.jump && last.tileId == jumpId) return {FallReason::TooEarly, jumpId};
        return {FallReason::MissedJump, jumpId};
    }
    // Ran on past a turn it never made.
    if (head != nullptr && dynamic_cast<const JumpTap*>(head) == nullptr)
        return {FallReason::TooLate, head->TileId};
    if (last.timing != TapTiming::None)
        return {last.offset < 0.0f ? FallReason::TooEarly : FallReason::TooLate, last.tileId};
    return {FallReason::None, left};
}

void TapTimingJudge::OnDeath() {
    const Player& player = playerObject->Player();
    const Tile* at = stepping != nullptr ? stepping->ClosestTile() : nullptr;
    TapFeedback::Fell(Explain(TapFeedback::LastJudgement(), at, player.IsJumping().Value(),
                              TapQueue::Head().Value(), player.TileSteppingOn().Value()));
}

}  // namespace brindle
