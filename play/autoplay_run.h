#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "play/autopilot.h"
#include "play/headless_game.h"

namespace brindle {

class PlayerObject;

// What the autopilot sees of this runner before a frame.
Autopilot::View ViewOfRunner(PlayerObject& runner);

// Whether `tileId` is a tile of its stage's track that a runner can fall from (not the start
// platform, where taps are ignored, nor a gap).
bool IsFallTile(int tileId);

// One frame of the harness, tapping when the autopilot says so.
void StepWithAutopilot(HeadlessGame& harness, Autopilot& autopilot);

// One run played by the autopilot from its stage's start.
struct AutoplayPlan {
    int startStage = 0;
    // Stop when the runner enters this stage.
    int untilStage = 1;
    // Miss the first tap of this stage on purpose, then play on until the game is over.
    std::optional<int> failAtStage;
    // Fall on purpose with this tile under the runner (see Autopilot::FailAtTile).
    std::optional<int> failAtTile;
    // Pass every star the track lets the runner pass (see Autopilot::MissStars).
    bool missStars = false;
    // Per stage to play; a runner still alive after this many frames counts as stuck.
    int maxFramesPerStage = 60 * 120;
};

struct AutoplayReport {
    int startStage = 0;
    int finalStage = 0;  // Level::Current at the end
    int nextLevel = 0;   // the persisted first stage not yet cleared
    int stagesCleared = 0;
    int deaths = 0;
    std::optional<int> deathTileId;
    bool gameOver = false;
    bool reachedTarget = false;
    std::int64_t frames = 0;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Plays `plan` on a harness that is set up; the run is loaded here. Waits for pending saves before
// it returns.
AutoplayReport PlayAutoplay(HeadlessGame& harness, const AutoplayPlan& plan);

// One stage played from its own start in a fresh run, until the runner enters the next one or falls.
struct StageReport {
    int stage = 0;
    bool cleared = false;
    int stars = 0;         // stars of the stage's saved record
    int starsPicked = 0;   // stars picked up on the stage in this run
    bool crown = false;    // the saved record's crown
    int gems = 0;          // gem pieces picked up on the stage
    int gemObjective = 0;  // gem pieces placed on the stage
    std::int64_t frames = 0;
    std::optional<int> deathTileId;
    // What happened on which frame of the stage: 't' a tap, 's' a star, 'g' a gem piece picked up.
    std::vector<std::pair<std::int64_t, char>> timeline;
};

// `missStars`: see Autopilot::MissStars.
StageReport PlayStage(HeadlessGame& harness, int stage, bool missStars = false, int maxFrames = 60 * 120);

// Sets the autopilot up to pass stars, as close to them as the scene lets a runner pass uncollected.
void MissStars(Autopilot& autopilot);

}  // namespace brindle
