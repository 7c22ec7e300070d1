/*
 * Drives a HeadlessGame with an Autopilot frame by frame and turns what happened into a report.
 * Both kinds of run have the same shape: subscribe to the game's events, load the run, step until
 * an end condition or the frame limit, wait for pending saves, then read the results. The
 * subscriptions come before LoadRun so that events of the loading frame are heard too, and that
 * frame is why the frame counts start at 1.
 */
#include "play/autoplay_run.h"

#include <algorithm>
#include <chrono>

#include "engine/physics/scene_bridge.h"
#include "engine/rx/subscription.h"
#include "generation/map_code_factory.h"
#include "generation/tile_code.h"
#include "progress/level_progress_manager.h"
#include "runner/player_object.h"
#include "scenes/gameplay_scene.h"
#include "state/game_state.h"
#include "state/level.h"
#include "track/tile_id_decoder.h"

namespace brindle {

Autopilot::View ViewOfRunner(PlayerObject& runner) {
    Autopilot::View view;
    view.player = &runner.Player();
    view.level = Level::Current().Value();
    // Without a body the view keeps zero position and velocity, which the autopilot takes as
    // standing still: it then taps only when the tutorial waits for it.
    if (runner.myRigidbody != nullptr) {
        view.position = runner.myRigidbody->Position();
        view.velocity = runner.myRigidbody->Velocity();
    }
    return view;
}

bool IsFallTile(int tileId) {
    const int stage = TileIDDecoder::GetLevel(tileId);
    const int order = TileIDDecoder::GetOrder(tileId);
    if (tileId < 0 || stage > Level::LevelMax || order < 1) return false;
    const std::string& code = MapCodeFactory::GetCode(stage);
    // Order 1 is the code's first tile; the one after the code's last is the stage's end tile.
    if (order > static_cast<int>(code.size()) + 1) return false;
    // With a code of 5 tiles, orders 1 to 5 read code[0] to code[4], and order 6, the end tile, is
    // accepted before code[5] is looked at.
    return order == static_cast<int>(code.size()) + 1 ||
           code[static_cast<std::size_t>(order - 1)] != TileCode::EMPTY;
}

namespace {

Autopilot::View ViewOf(HeadlessGame& harness) {
    return ViewOfRunner(harness.Runner());
}

// Records the tile of the runner's death while it lives.
struct DeathWatch {
    // The latest death's tile: a second death overwrites it, while the count keeps both.
    std::optional<int> tileId;
    int deaths = 0;
    // Declared last, so the two fields above are ready before a callback can come and outlive the
    // subscription. The callback holds this, so a DeathWatch has to stay where it was constructed.
    rx::Subscription subscription = Player::OnPlayerDead().Subscribe([this](const int& id) {
        tileId = id;
        ++deaths;
    });
};

}  // namespace

void MissStars(Autopilot& autopilot) {
    autopilot.MissStars(StarPickupDistance());
}

void StepWithAutopilot(HeadlessGame& harness, Autopilot& autopilot) {
    // Either branch runs exactly one frame, because Tap steps by itself; a further Step after it
    // would let a frame pass without asking the autopilot.
    if (autopilot.Decide(ViewOf(harness))) {
        harness.Tap();
    } else {
        harness.Step(1);
    }
}

AutoplayReport PlayAutoplay(HeadlessGame& harness, const AutoplayPlan& plan) {
    const auto wallStart = std::chrono::steady_clock::now();
    AutoplayReport report;
    report.startStage = plan.startStage;
    DeathWatch death;
    Autopilot autopilot;
    if (plan.failAtStage) autopilot.MissFirstTapOfStage(*plan.failAtStage);
    if (plan.failAtTile) autopilot.FailAtTile(*plan.failAtTile);
    if (plan.missStars) MissStars(autopilot);

    const double simStart = harness.Time();
    harness.LoadRun(plan.startStage);
    report.frames = 1;
    // From stage 3 until stage 5 with the default 7200 frames per stage, the limit is 14400. A
    // target at or below the start still gets one stage's worth.
    const std::int64_t maxFrames =
        std::int64_t{plan.maxFramesPerStage} * std::max(1, plan.untilStage - plan.startStage);
    while (report.frames < maxFrames) {
        if (GameState::CurrentState().Value() == GameState::State::GameOver) break;
        // A planned fall switches the target stage off as an end: the run then goes on until the
        // game is over, the frames run out or, for a tile, its stage is behind the runner.
        if (Level::Current().Value() >= plan.untilStage && !plan.failAtStage && !plan.failAtTile) break;
        // Past the stage of the tile without a fall there: nothing later can make it one.
        if (plan.failAtTile && Level::Current().Value() > TileIDDecoder::GetLevel(*plan.failAtTile)) break;
        StepWithAutopilot(harness, autopilot);
        ++report.frames;
    }
    LevelProgressManager::SaveFileIO::WaitForSaves();

    report.finalStage = Level::Current().Value();
    report.nextLevel = Level::NextLevel().Value();
    // Counts stages passed, not clear events: from 3 to 5 gives 2, and clearing the last stage,
    // which no other follows, adds nothing.
    report.stagesCleared = report.finalStage - plan.startStage;
    report.deaths = death.deaths;
    report.deathTileId = death.tileId;
    report.gameOver = GameState::CurrentState().Value() == GameState::State::GameOver;
    // Looks at the stage alone, so it can be true together with gameOver when a planned fall comes
    // at or after the target stage.
    report.reachedTarget = report.finalStage >= plan.untilStage;
    report.simSeconds = harness.Time() - simStart;
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

StageReport PlayStage(HeadlessGame& harness, int stage, bool missStars, int maxFrames) {
    StageReport report;
    report.stage = stage;
    const std::string& code = MapCodeFactory::GetCode(stage);
    report.gemObjective = static_cast<int>(std::count(code.begin(), code.end(), TileCode::NORMAL));

    DeathWatch death;
    int gems = 0;
    rx::Subscription gemWatch = LevelProgressManager::OnCollectGem().Subscribe([&](const rx::Unit&) {
        if (Level::Current().Value() != stage) return;
        ++gems;
        // report.frames goes up only after a step, so a pickup during a frame carries the number
        // of frames finished before it. The tap of that frame is added after the step with the
        // same number, and so stands behind the pickup in the list.
        report.timeline.emplace_back(report.frames, 'g');
    });
    int stars = 0;
    rx::Subscription starWatch = LevelProgressManager::OnCollectStar().Subscribe([&](const rx::Unit&) {
        if (Level::Current().Value() != stage) return;
        ++stars;
        report.timeline.emplace_back(report.frames, 's');
    });
    // Cleared when its stars are saved: on passing into the next stage, or for the last stage at
    // the end of the track, where no stage follows.
    bool cleared = false;
    rx::Subscription clearWatch = LevelProgressManager::OnLevelClear.Subscribe([&](int level, int) {
        if (level == stage) cleared = true;
    });
    Autopilot autopilot;
    if (missStars) MissStars(autopilot);
    harness.LoadRun(stage);
    report.frames = 1;
    // A runner that neither clears the stage, leaves it nor dies is stopped by maxFrames, with
    // cleared still false and no death tile.
    while (report.frames < maxFrames && !cleared && Level::Current().Value() == stage && death.deaths == 0) {
        const int taps = autopilot.TapsMade();
        StepWithAutopilot(harness, autopilot);
        if (autopilot.TapsMade() != taps) report.timeline.emplace_back(report.frames, 't');
        ++report.frames;
    }
    LevelProgressManager::SaveFileIO::WaitForSaves();

    report.cleared = cleared;
    const LevelProgressManager::IProgressStatus& status = LevelProgressManager::GetProgressStatus(stage);
    const auto collected = status.Collected();
    // Stars and crown come from the stage's saved record, read after the wait above; gems and
    // starsPicked are this run's own event counts, so the two need not agree.
    report.stars = static_cast<int>(std::count(collected.begin(), collected.end(), true));
    report.crown = status.GemComplete();
    report.gems = gems;
    report.starsPicked = stars;
    report.deathTileId = death.tileId;
    return report;
}

}  // namespace brindle
