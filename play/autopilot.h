#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "player/player.h"
#include "track/tap.h"
#include "track/tile.h"

namespace brindle {

// Plays like a perfect player. Before every frame it is asked whether to tap in that frame; it reads
// only what a player could see (the runner's position, motion and state, the next expected tap and
// the tiles, and whether the first stages' tutorial has frozen the game for a tap) and never
// changes game state. It can be told to make one mistake, for tests.
//
// Timing: a tap reaches the runner after the frame's physics step, so a turn pivots where this
// frame's movement leaves the runner; a jump measures its length from where the runner stood before
// that movement and lands on the first frame its timer is due, the death rules judging the frame
// after.
class Autopilot {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    // What the autopilot sees of the runner before a frame.
    struct View {
        const Player* player = nullptr;
        glm::vec2 position{0.0f};  // the body, as the last frame left it
        glm::vec2 velocity{0.0f};  // what the coming physics step moves it by, per second
        int level = 0;             // the current stage
    };

    // Whether to tap in the coming frame.
    bool Decide(const View& view);

    // The next tap it would make, it leaves out (and never makes it later).
    void MissNextTap() { _missNext = true; }
    // Leaves out the first tap due on `stage`.
    void MissFirstTapOfStage(int stage) { _missStage = stage; }
    // Falls on purpose with `tileId` as the tile under the runner: it leaves out that tile's own tap
    // (an action tile), or turns early at the centre of any other tile.
    void FailAtTile(int tileId) { _failTile = tileId; }
    // The next turn is tapped `distance` after the turn tile's centre along the direction of travel
    // (negative: before it).
    void OffsetNextTurn(float distance) { _turnOffset = distance; }
    // Passes every star it can without falling: a turn whose leg (up to the next turn or the stage's
    // end) holds a star is tapped early, so the runner runs that leg farther than `reach` from its
    // centre line (how near a star's centre the runner's must pass to collect it) and within its
    // edges. A star on a leg too narrow for that, or before the stage's first turn, is collected.
    void MissStars(float reach) { _starReach = reach; }

    int TapsMade() const { return _tapsMade; }
    // The tile of the tap left out on purpose, if any.
    std::optional<int> MissedTileId() const { return _missedTileId; }

    // The jump's length factor for a tap `ahead` units before the jump tile's centre on `level`.
    static float JumpMultiplier(int level, float ahead);

private:
    // Along-track distances, relative to the tap's tile centre, for a tap in this frame.
    bool DecideTurn(const View& view, const Tile& tile);
    // The pivots (along-track, from the turn tile's centre) that run the leg after `turn` past its
    // stars; none when it holds none or is too narrow.
    struct Window {
        float lo;
        float hi;
    };
    std::optional<Window> StarlessWindow(const Tile& turn) const;
    bool DecideJump(const View& view, const Tile& tile);
    bool Consume(const Tap& tap);
    // Whether the on-purpose fall at a tile taps in this frame; sets `decided` when it had a say.
    bool DecideFail(const View& view, const Tap* head, bool& decided);

    bool _missNext = false;
    std::optional<int> _missStage;
    std::optional<float> _turnOffset;
    std::optional<float> _starReach;
    std::optional<int> _failTile;
    bool _failTapped = false;
    std::optional<int> _missedTileId;
    int _tapsMade = 0;
};

}  // namespace brindle
