#include "player/tap_judgement.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "player/game_over_checker.h"

namespace brindle {
namespace {

// A stage has far fewer tiles; the bound only keeps a damaged chain from looping.
constexpr int MaxLegTiles = 1000;

TapTiming TimingOf(float offset, float tolerance) {
    if (std::fabs(offset) <= TapJudge::PerfectShare * tolerance) return TapTiming::Perfect;
    return offset < 0.0f ? TapTiming::Early : TapTiming::Late;
}

}  // namespace

const char* TapTimingName(TapTiming timing) {
    switch (timing) {
        case TapTiming::Perfect:
            return "perfect";
        case TapTiming::Early:
            return "early";
        case TapTiming::Late:
            return "late";
        case TapTiming::None:
            break;
    }
    return "none";
}

float TapJudge::TurnTolerance(const Tile& tile) {
    float tolerance = GameOverChecker::Tolerance(tile);
    int count = 0;
    for (const Tile* next = tile.Next; next != nullptr && count < MaxLegTiles; next = next->Next, ++count) {
        // A tile laid another way is the next turn: from there this sideways offset runs along the track.
        if (next->Direction != tile.Direction || next->Type == TileType::Start || next->Type == TileType::End)
            break;
        tolerance = std::min(tolerance, GameOverChecker::Tolerance(*next));
    }
    return tolerance;
}

TapJudgement TapJudge::JudgeTurn(glm::vec2 pivot, glm::vec2 before, const Tile& tile) {
    TapJudgement judgement;
    judgement.tileId = tile.Id;
    // After the turn the runner keeps this distance from the centre line of the new leg: the same
    // number GameOverChecker measures on each of its tiles.
    const float sideways = GameOverChecker::GetDeltaX(pivot, tile);
    const float along = glm::dot(pivot - tile.Position, before);
    judgement.offset = along < 0.0f ? -sideways : sideways;
    judgement.tolerance = TurnTolerance(tile);
    judgement.fatal = sideways > judgement.tolerance;
    judgement.timing = TimingOf(judgement.offset, judgement.tolerance);
    return judgement;
}

TapJudgement TapJudge::JudgeJump(glm::vec2 position, const Tile& tile) {
    TapJudgement judgement;
    judgement.tileId = tile.Id;
    judgement.jump = true;
    judgement.offset = glm::dot(position - tile.Position, tile.Direction);
    judgement.tolerance = GameOverChecker::Tolerance(tile);
    judgement.timing = TimingOf(judgement.offset, judgement.tolerance);
    return judgement;
}

}  // namespace brindle
