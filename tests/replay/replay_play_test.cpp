// Runs recorded on the real game headless and played again from their files' content on a fresh one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/rx/subscription.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "play/replay_run.h"
#include "replay/best_runs.h"
#include "replay/replay_file.h"
#include "replay/run_recorder.h"
#include "replay/run_records.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "version/version.h"

namespace brindle {
namespace {

// Every run that ends while it lives.
struct Recorded {
    std::vector<Replay> runs;
    rx::Subscription watch =
        RunRecorder::OnRunRecorded().Subscribe([this](const Replay& r) { runs.push_back(r); });
};

// Replays each on a fresh game in turn; every one must give its recorded outcome.
void ExpectEachPlaysAsRecorded(const std::vector<Replay>& runs) {
    GameHarness fresh;
    fresh.SetUp();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ReplayReport played = PlayReplay(fresh, runs[i]);
        ASSERT_TRUE(played.outcome) << "run " << i;
        EXPECT_EQ(OutcomeDifference(runs[i].outcome, *played.outcome), "") << "run " << i;
    }
    fresh.TearDown();
}

// A player's session: a turn taken late, a pause with a tap made during it (which turns the runner
// off the track once time runs again), a restart and a fall of its own, and a tutorial run left for
// another stage mid-way.
TEST(ReplayPlay, AHumanSessionWithFallsPausesAndRestartsPlaysAgainAsItWent) {
    GameHarness h;
    h.SetUp();
    Recorded recorded;
    {
        Autopilot pilot;
        h.LoadRun(6);
        for (int frame = 0; frame < 5000 && !h.GetPlayer().IsDead().Value(); ++frame) {
            if (frame == 250) pilot.OffsetNextTurn(0.3f);
            if (frame == 400) {
                core::MainLoop().GetClock().SetTimeScale(0.0f);
                h.Step(40);
                h.Tap();
                h.Step(25);
                core::MainLoop().GetClock().SetTimeScale(1.0f);
            }
            StepWithAutopilot(h, pilot);
        }
        ASSERT_TRUE(h.GetPlayer().IsDead().Value());
    }
    {
        Autopilot pilot;
        pilot.FailAtTile(7010);
        h.LoadRun(6);
        for (int frame = 0; frame < 8000 && !h.GetPlayer().IsDead().Value(); ++frame)
            StepWithAutopilot(h, pilot);
        ASSERT_TRUE(h.GetPlayer().IsDead().Value());
    }
    {
        Autopilot pilot;
        h.LoadRun(2);
        for (int frame = 0; frame < 8000 && Level::Current().Value() < 3; ++frame)
            StepWithAutopilot(h, pilot);
        h.Step(200);
        h.LoadRun(9);  // the tutorial run is left alive for another stage, which is left at once
        h.UnloadRun();
    }
    // The late turn was no perfect tap; the autopilot's own taps were.
    EXPECT_GT(RunRecords::PerfectTaps(), 0);
    EXPECT_LT(RunRecords::PerfectTaps(), RunRecords::Taps());
    recorded.watch.Dispose();
    h.TearDown();

    ASSERT_EQ(recorded.runs.size(), 4u);
    const Replay& fell = recorded.runs[0];
    EXPECT_EQ(fell.stage, 6);
    EXPECT_EQ(fell.outcome.end, RunEnd::Fell);
    EXPECT_GT(fell.taps.size(), 3u);
    EXPECT_GT(fell.outcome.frames, 400u);
    EXPECT_EQ(recorded.runs[1].outcome.end, RunEnd::Fell);
    EXPECT_NE(recorded.runs[1].outcome.deathTile, fell.outcome.deathTile);
    EXPECT_EQ(recorded.runs[2].outcome.end, RunEnd::Left);
    EXPECT_EQ(recorded.runs[2].outcome.finalStage, 3);
    EXPECT_EQ(recorded.runs[3].stage, 9);
    EXPECT_TRUE(recorded.runs[3].taps.empty());
    ExpectEachPlaysAsRecorded(recorded.runs);
}

// A file recorded once and kept with the tests: the same run on every machine, as long as the
// stages it crosses play as they did. When a change to the rules of play makes the game refuse it
// (its fingerprint differs), record it anew:
//   brindle --headless --autoplay --stage 12 --until-stage 15 --fail-at-tile 13020 --data-dir DIR
// and copy DIR/replays/stage-012.brpl here.
TEST(ReplayPlay, TheGoldenReplayPlaysAsRecorded) {
    const DecodedReplay golden =
        ReadReplayFile(std::filesystem::path(BRINDLE_REPLAY_GOLDEN_DIR) / "stage-012-falls-on-13020.brpl");
    ASSERT_TRUE(golden.replay) << golden.error;
    const Replay& replay = *golden.replay;
    EXPECT_EQ(replay.stage, 12);
    EXPECT_FALSE(replay.turtle);
    EXPECT_EQ(replay.outcome, (RunOutcome{1118, RunEnd::Fell, 13, 3, 15, 13020, 13020}));
    EXPECT_EQ(replay.taps.size(), 13u);

    GameHarness h;
    h.SetUp();
    ASSERT_EQ(ReplayPlayableHere(replay), "");
    const ReplayReport played = PlayReplay(h, replay);
    ASSERT_TRUE(played.outcome);
    EXPECT_EQ(*played.outcome, replay.outcome);
    EXPECT_EQ(played.run.frames, 1163);
    EXPECT_EQ(played.run.deathTileId, 13020);
    // Watching is not playing: a replay is no new best run.
    EXPECT_EQ(BestRuns::Of(12), nullptr);
    h.TearDown();
}

TEST(ReplayPlay, AReplayOfStagesThatPlayOtherwiseIsRefusedWithTheReason) {
    GameHarness h;
    h.SetUp();
    Replay replay;
    replay.stage = 30;
    replay.gameVersion = "0.0.1";
    replay.outcome = {100, RunEnd::Fell, 30, 0, 0, 30004, 30004};
    replay.stageDigest = 12345;
    EXPECT_EQ(ReplayPlayableHere(replay),
              "it was recorded with game version 0.0.1, which plays stage 30 differently");
    h.TearDown();
}

}  // namespace
}  // namespace brindle
