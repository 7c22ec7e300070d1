/*
 * Turns the stage, the tile under the runner and its death into the figures of the current try.
 * The tracker keeps a private report, changes it in its three handlers and publishes a copy
 * through RunProgress after each change. The published copy and the fallen flag live in the game
 * session, so they are not tied to the tracker's lifetime. BeginStage has to run before tiles
 * count, because OnTile accepts only tiles of the report's stage.
 */
#include "runner/run_progress.h"

#include <algorithm>

#include "engine/core/log.h"
#include "generation/map_code_factory.h"
#include "progress/stage_attempts.h"
#include "runner/player_object.h"
#include "state/game_start_data_board.h"
#include "state/level.h"
#include "state/session.h"
#include "track/tile_id_decoder.h"

namespace brindle {
namespace {

struct Registers {
    rx::ReactiveProperty<RunProgressReport> current{RunProgressReport{}};
    rx::ReactiveProperty<bool> fallen{false};
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

rx::ReadOnlyReactiveProperty<RunProgressReport> RunProgress::Current() {
    return Instance().current.AsReadOnly();
}

rx::ReadOnlyReactiveProperty<bool> RunProgress::Fallen() {
    return Instance().fallen.AsReadOnly();
}

void RunProgress::Set(const RunProgressReport& report) {
    Instance().current.SetValue(report);
}

void RunProgress::SetFallen(bool fallen) {
    Instance().fallen.SetValue(fallen);
}

int RunProgress::PercentAt(int level, int order) {
    // One tile a letter of the map code, between the start tile (order 0) and the end tile.
    const int last = static_cast<int>(MapCodeFactory::GetCode(level).size()) + 1;
    // A code of 9 letters makes last 10, so order 3 gives 30 and order 10 gives 100. Division
    // rounds down, and last is at least 1 even for an empty code.
    return std::clamp(order * 100 / last, 0, 100);
}

void RunProgressTracker::Start() {
    if (playerObject == nullptr) {
        core::LogError("RunProgressTracker::Start(): playerObject is not set; set it in the scene");
        return;
    }
    // Cleared before the subscriptions, so the reset cannot wipe out a fall that one of them
    // reports.
    RunProgress::SetFallen(false);
    Level::Current().Subscribe([this](const int& stage) { BeginStage(stage); }).AddTo(Lifetime());
    playerObject->Player()
        .TileSteppingOn()
        .Subscribe([this](Tile* const& tile) { OnTile(tile); })
        .AddTo(Lifetime());
    playerObject->Player()
        .IsDead()
        .Subscribe([this](const bool& dead) {
            if (dead) OnDeath();
        })
        .AddTo(Lifetime());
}

void RunProgressTracker::BeginStage(int stage) {
    // The stage left behind was run to its end.
    // A replay counts no try: it shows the figures of the try it plays again.
    const bool replay = GameStartDataBoard::IsReplay;
    // Stage -1 means no stage has begun yet, so there is nothing to credit; the same stage
    // announced again is not credited either.
    if (!replay && _report.stage >= 0 && _report.stage != stage)
        StageAttempts::RecordProgress(_report.stage, 100);
    _report = RunProgressReport{};
    _report.stage = stage;
    _report.attempt =
        replay ? std::max(1, StageAttempts::Attempts(stage)) : StageAttempts::BeginAttempt(stage);
    _report.best = StageAttempts::BestProgress(stage);
    RunProgress::Set(_report);
}

void RunProgressTracker::OnTile(const Tile* tile) {
    // A tile of another stage would be measured against the wrong code length.
    if (tile == nullptr || TileIDDecoder::GetLevel(tile->Id) != _report.stage) return;
    // After death the figures stay those of the fall.
    if (playerObject->Player().IsDead().Value()) return;
    _report.progress = RunProgress::PercentAt(_report.stage, TileIDDecoder::GetOrder(tile->Id));
    RunProgress::Set(_report);
}

// RecordProgress comes before the attempt test, so a first try is stored although it never counts
// as a new best; a replay skips the call and stores nothing.
void RunProgressTracker::OnDeath() {
    // Only a try that got somewhere before counts as beating the earlier ones.
    _report.newBest = !GameStartDataBoard::IsReplay &&
                      StageAttempts::RecordProgress(_report.stage, _report.progress) && _report.attempt > 1;
    _report.best = StageAttempts::BestProgress(_report.stage);
    RunProgress::Set(_report);
    // Raised last, so whoever reacts to the flag already finds the fall's figures in Current().
    RunProgress::SetFallen(true);
}

}  // namespace brindle
