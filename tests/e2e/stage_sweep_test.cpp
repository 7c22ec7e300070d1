// Every stage, played by the autopilot from its own start, is cleared with all three stars and
// every gem piece (its crown); each stage's recorded run, played again on a fresh game, does the
// same to the frame. At 70 % game speed every stage is cleared with its stars and gem pieces but
// saves no crown, and its run, played again on a fresh game at full speed, keeps to its own speed.
// Blocks of stages are separate cases so ctest -j runs them in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "play/autoplay_run.h"
#include "play/replay_run.h"
#include "progress/level_progress_manager.h"
#include "replay/run_recorder.h"
#include "state/game_speed_setting.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

constexpr int BlockSize = 25;

struct Sweep {
    int speed;  // game speed in percent
    int first;  // the block's first stage
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
    *out << sweep.speed << " % from stage " << sweep.first;
}

class StageSweepTest : public ::testing::TestWithParam<Sweep> {
protected:
    void SetUp() override {
        harness.SetUp(dataDirectory.Path());
        GameSpeedSetting::SetPercent(GetParam().speed);
    }
    void TearDown() override { harness.TearDown(); }

    test_support::TempDirectory dataDirectory{"harness"};
    GameHarness harness;
};

TEST_P(StageSweepTest, EveryStageIsClearedWithItsCrownAndItsRecordPlaysTheSame) {
    const int speed = GetParam().speed;
    const int first = GetParam().first;
    std::vector<StageReport> reports;
    std::vector<Replay> runs;
    rx::Subscription recorded =
        RunRecorder::OnRunRecorded().Subscribe([&runs](const Replay& run) { runs.push_back(run); });
    for (int stage = first; stage < first + BlockSize && stage <= Level::LevelMax; ++stage) {
        const StageReport r = PlayStage(harness, stage);
        EXPECT_TRUE(r.cleared) << "stage " << stage << " fell on tile " << r.deathTileId.value_or(-1);
        EXPECT_EQ(r.stars, 3) << "stage " << stage;
        EXPECT_EQ(r.crown, speed == GameSpeedSetting::Full) << "stage " << stage;
        EXPECT_EQ(r.gems, r.gemObjective) << "stage " << stage;
        reports.push_back(r);
    }
    harness.UnloadRun();
    recorded.Dispose();
    harness.TearDown();
    ASSERT_EQ(runs.size(), reports.size());

    GameHarness fresh;
    fresh.SetUp();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const StageReport& r = reports[i];
        EXPECT_EQ(runs[i].speed, speed) << "stage " << r.stage;
        const ReplayReport played = PlayReplay(fresh, runs[i]);
        ASSERT_TRUE(played.outcome) << "stage " << r.stage;
        EXPECT_EQ(OutcomeDifference(runs[i].outcome, *played.outcome), "") << "stage " << r.stage;
        EXPECT_EQ(played.outcome->stars, r.stars) << "stage " << r.stage;
        EXPECT_EQ(played.outcome->gems, r.gems) << "stage " << r.stage;
        EXPECT_EQ(played.outcome->deathTile, r.deathTileId.value_or(-1)) << "stage " << r.stage;
        const auto collected = LevelProgressManager::GetProgressStatus(r.stage).Collected();
        EXPECT_EQ(static_cast<int>(std::count(collected.begin(), collected.end(), true)), r.stars)
            << "stage " << r.stage;
    }
    fresh.TearDown();
}

std::vector<Sweep> Blocks(int speed) {
    std::vector<Sweep> blocks;
    for (int first = 0; first <= Level::LevelMax; first += BlockSize) blocks.push_back({speed, first});
    return blocks;
}

std::string BlockName(const ::testing::TestParamInfo<Sweep>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "Stages%03dTo%03d", info.param.first, info.param.first + BlockSize - 1);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Blocks, StageSweepTest, ::testing::ValuesIn(Blocks(GameSpeedSetting::Full)),
                         BlockName);
// The slowest game speed: the track, the death rules and the autopilot's timing hold at it too.
INSTANTIATE_TEST_SUITE_P(Slowed70, StageSweepTest, ::testing::ValuesIn(Blocks(70)), BlockName);

}  // namespace
}  // namespace brindle
