/*
 * Plays a recorded run again in the headless game and names the first point where two outcomes
 * differ. PlayReplay hands the taps and speed to RunTaps, loads the stage and steps frames until
 * the run ends, while two subscriptions gather the deaths and the recorder's outcome. The replay
 * set in RunTaps is shared with the running game, so it is cleared once the run is over.
 * OutcomeDifference then holds one outcome against another.
 */
#include "play/replay_run.h"

#include <chrono>
#include <string>

#include "engine/rx/subscription.h"
#include "progress/level_progress_manager.h"
#include "replay/run_recorder.h"
#include "runner/run_taps.h"
#include "state/game_state.h"
#include "state/level.h"

namespace brindle {

ReplayReport PlayReplay(HeadlessGame& harness, const Replay& replay) {
    const auto wallStart = std::chrono::steady_clock::now();
    ReplayReport result;
    AutoplayReport& report = result.run;
    report.startStage = replay.stage;
    std::optional<int> deathTile;
    int deaths = 0;
    // Subscribed before LoadRun, which already runs a frame, so a death in that frame counts too.
    // A second death would replace the id and still raise the count.
    rx::Subscription deathWatch = Player::OnPlayerDead().Subscribe([&](const int& id) {
        deathTile = id;
        ++deaths;
    });
    rx::Subscription recorded =
        RunRecorder::OnRunRecorded().Subscribe([&](const Replay& run) { result.outcome = run.outcome; });

    const double simStart = harness.Time();
    // The taps must be in place before LoadRun plays its first frame; that frame is also why the
    // count starts at 1.
    RunTaps::SetReplay(replay.taps, replay.speed);
    harness.LoadRun(replay.stage, replay.turtle);
    report.frames = 1;
    // Frozen frames (a tutorial's wait) add no run frame; a bound well past the run's own length.
    const std::int64_t maxFrames = std::int64_t{replay.outcome.frames} * 2 + 60 * 60;
    // For a recorded 1106 frames the bound is 2 * 1106 + 3600 = 5812.
    while (report.frames < maxFrames) {
        if (GameState::CurrentState().Value() == GameState::State::GameOver) break;
        // A recorded fall is not cut off at its frame count: it goes on to game over, or to
        // maxFrames if the runner survives this time.
        if (replay.outcome.end != RunEnd::Fell && RunTaps::Frames() >= replay.outcome.frames) break;
        harness.Step(1);
        ++report.frames;
    }
    LevelProgressManager::SaveFileIO::WaitForSaves();
    report.finalStage = Level::Current().Value();
    report.nextLevel = Level::NextLevel().Value();
    report.stagesCleared = report.finalStage - replay.stage;
    report.deaths = deaths;
    report.deathTileId = deathTile;
    report.gameOver = GameState::CurrentState().Value() == GameState::State::GameOver;
    report.reachedTarget = true;
    // Taken before the unload below, whose frame is therefore not counted.
    report.simSeconds = harness.Time() - simStart;
    // Left alive, it ends with its scene, where the recorder has it.
    if (RunTaps::RunActive()) harness.UnloadRun();
    RunTaps::ClearReplay();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

std::string OutcomeDifference(const RunOutcome& recorded, const RunOutcome& played) {
    // The played value comes first: 1106 recorded and 1100 played reads "frames 1100 instead of
    // 1106".
    auto differs = [](const char* what, long long a, long long b) {
        return std::string(what) + " " + std::to_string(b) + " instead of " + std::to_string(a);
    };
    if (recorded.frames != played.frames) return differs("frames", recorded.frames, played.frames);
    if (recorded.end != played.end) {
        return differs("ending", static_cast<int>(recorded.end), static_cast<int>(played.end));
    }
    if (recorded.finalStage != played.finalStage)
        return differs("final stage", recorded.finalStage, played.finalStage);
    if (recorded.stars != played.stars) return differs("stars", recorded.stars, played.stars);
    if (recorded.gems != played.gems) return differs("gem pieces", recorded.gems, played.gems);
    if (recorded.furthestTile != played.furthestTile) {
        return differs("furthest tile", recorded.furthestTile, played.furthestTile);
    }
    if (recorded.deathTile != played.deathTile)
        return differs("death tile", recorded.deathTile, played.deathTile);
    return {};
}

}  // namespace brindle
