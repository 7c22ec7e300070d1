#pragma once

#include <glm/vec2.hpp>

#include "track/tile.h"

namespace brindle {

// How well an action tap was timed. Perfect inside a small window around the tile's centre; early
// or late outside it, on the side of the centre the runner was.
enum class TapTiming : int { None = 0, Perfect, Early, Late };

// "none", "perfect", "early" or "late".
const char* TapTimingName(TapTiming timing);

struct TapJudgement {
    TapTiming timing = TapTiming::None;
    int tileId = 0;
    bool jump = false;
    // Where the runner was along the track, from the tap's tile centre: negative before it.
    float offset = 0.0f;
    // How far off the centre the runner may be: the death rules' allowance on the tiles that judge it.
    float tolerance = 0.0f;
    // The death rules will rule the runner over for this tap (known for turns; a jump's landing is
    // decided on the frame it lands, so a jump is never marked).
    bool fatal = false;
};

// The judgement of an action tap from the runner's position at the tap against the tile's centre,
// with the death rules' own numbers: a turn moves the runner's path sideways by exactly how far from
// the centre it pivoted, and the turn tile and the tiles of the new leg rule it over beyond their
// allowance. Stateless.
class TapJudge {
public:
    // Share of the allowance that counts as perfect.
    static constexpr float PerfectShare = 0.3f;

    // A turn for `tile` (a turn tile: its Direction is the one after the turn) that pivoted at
    // `pivot` while the runner was running `before`.
    static TapJudgement JudgeTurn(glm::vec2 pivot, glm::vec2 before, const Tile& tile);
    // A jump for `tile` made with the runner at `position`.
    static TapJudgement JudgeJump(glm::vec2 position, const Tile& tile);
    // The sideways allowance after a turn on `tile`: the smallest of the turn tile's and of the tiles
    // that follow it in the new direction, up to the next turn or stage.
    static float TurnTolerance(const Tile& tile);
};

}  // namespace brindle
