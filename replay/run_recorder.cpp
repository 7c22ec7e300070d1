/*
 * Builds a Replay from RunTaps when a run ends. Between OnRunBegin and OnRunEnd the session's
 * Recorder counts stars, gems and perfect taps; End() joins those counts with the start, frames
 * and taps that RunTaps holds. The result goes to the totals and best runs unless it was a replay,
 * and to OnRunRecorded() either way. Stage clears take a separate path and are added as they are
 * reported.
 */
#include "replay/run_recorder.h"

#include <algorithm>

#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "progress/level_progress_manager.h"
#include "replay/best_runs.h"
#include "replay/run_records.h"
#include "replay/stage_digest.h"
#include "runner/run_taps.h"
#include "runner/tap_feedback.h"
#include "state/game_start_data_board.h"
#include "state/level.h"
#include "state/session.h"
#include "version/version.h"

namespace brindle {
namespace {

RunEnd EndOf(RunTaps::Ending ending) {
    switch (ending) {
        case RunTaps::Ending::Fell:
            return RunEnd::Fell;
        case RunTaps::Ending::Finished:
            return RunEnd::Finished;
        case RunTaps::Ending::Left:
            break;
    }
    // Left is also the fallback for a value that matches no case.
    return RunEnd::Left;
}

struct Recorder {
    Recorder() {
        RunTaps::OnRunBegin().Subscribe([this](const rx::Unit&) { Begin(); }).AddTo(lifetime);
        RunTaps::OnRunEnd().Subscribe([this](const rx::Unit&) { End(); }).AddTo(lifetime);
        LevelProgressManager::OnCollectStar()
            .Subscribe([this](const rx::Unit&) {
                if (OnStartStage()) ++stars;
            })
            .AddTo(lifetime);
        LevelProgressManager::OnLevelClear
            .Subscribe([](int stage, int) {
                // Tests the board's flag and not RunTaps, since LastStageFinale ends the run
                // before it reports its clear.
                if (!GameStartDataBoard::IsReplay) RunRecords::AddClear(stage);
            })
            .AddTo(lifetime);
        TapFeedback::OnJudged()
            .Subscribe([this](const TapJudgement& judgement) {
                if (RunTaps::RunActive() && judgement.timing == TapTiming::Perfect) ++perfectTaps;
            })
            .AddTo(lifetime);
        LevelProgressManager::OnCollectGem()
            .Subscribe([this](const rx::Unit&) {
                if (OnStartStage()) ++gems;
            })
            .AddTo(lifetime);
    }

    // Stars and gems count only in the stage the run began in: for a run from stage 5 into 6,
    // those picked up in 6 are not added. Perfect taps count in every stage of the run.
    bool OnStartStage() const {
        return RunTaps::RunActive() && Level::Current().Value() == RunTaps::RunStart().stage;
    }

    void Begin() {
        stars = 0;
        gems = 0;
        perfectTaps = 0;
    }

    void End() {
        const RunTaps::Start& start = RunTaps::RunStart();
        const std::uint32_t frames = RunTaps::Frames();
        // A run left before any game time passed is none.
        if (frames == 0) return;
        Replay run;
        run.stage = start.stage;
        run.turtle = start.turtle;
        run.speed = start.speed;
        run.gameVersion = std::string(GameVersion);
        RunOutcome& outcome = run.outcome;
        // The capped count is used from here on, for the tap filter and the play time as well.
        outcome.frames = std::min(frames, MaxReplayFrames);
        outcome.end = EndOf(RunTaps::LastEnding());
        // Never below the start stage, so the digest below gets a range in order. std::clamp needs
        // start.stage to be at most LevelMax.
        outcome.finalStage = std::clamp(Level::Current().Value(), start.stage, Level::LevelMax);
        outcome.stars = std::min(stars, 3);
        outcome.gems = std::min(gems, 255);
        outcome.furthestTile = RunTaps::FurthestTile();
        // -1 stands for no death tile.
        outcome.deathTile = outcome.end == RunEnd::Fell ? RunTaps::DeathTile() : -1;
        // Needs finalStage, so it comes after the clamp: the digest covers each stage from the
        // first to the last one reached.
        run.stageDigest = StageDigest(run.stage, outcome.finalStage);
        const std::span<const std::uint32_t> taps = RunTaps::Taps();
        for (const std::uint32_t tap : taps) {
            // Keeps taps strictly rising and within 1 to outcome.frames. With 600 frames, taps 0,
            // 12, 12, 30, 700 become 12, 30.
            if (tap >= 1 && tap <= outcome.frames && (run.taps.empty() || tap > run.taps.back())) {
                run.taps.push_back(tap);
            }
        }
        const bool replay = RunTaps::Replaying();
        if (!replay) {
            RunRecords::AddRun(static_cast<int>(outcome.frames), static_cast<int>(run.taps.size()),
                               perfectTaps, outcome.end == RunEnd::Fell);
            lastRun = run;
            // keepBest holds back only this offer; the totals and lastRun are updated regardless.
            if (keepBest) BestRuns::Offer(run);
        }
        lastPlayed = run;
        // Last, so that a subscriber asking for LastRun() or LastPlayed() already finds this run.
        recorded.OnNext(run);
    }

    int stars = 0;
    int gems = 0;
    int perfectTaps = 0;
    bool keepBest = true;
    std::optional<Replay> lastRun;
    std::optional<Replay> lastPlayed;
    rx::Subject<Replay> recorded;
    rx::Lifetime lifetime;
};

Recorder& Instance() {
    return GameSession::Get<Recorder>();
}

}  // namespace

// Asking for the instance is enough: its constructor makes the subscriptions, and a run that began
// earlier would miss its Begin().
void RunRecorder::Install() {
    (void)Instance();
}

void RunRecorder::KeepBestRuns(bool keep) {
    Instance().keepBest = keep;
}

// Empty until such a run has ended. The reference is to the recorder's own value, which the next
// one overwrites, so copy it to keep it.
const std::optional<Replay>& RunRecorder::LastRun() {
    return Instance().lastRun;
}

const std::optional<Replay>& RunRecorder::LastPlayed() {
    return Instance().lastPlayed;
}

rx::Observable<Replay> RunRecorder::OnRunRecorded() {
    return Instance().recorded.AsObservable();
}

}  // namespace brindle
