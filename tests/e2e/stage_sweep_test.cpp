// Every stage, played by the autopilot from its own start, is cleared with all three stars and
// every gem piece (its crown). Blocks of stages are separate cases so ctest -j runs them in parallel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "play/autoplay_run.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "tests/support/temp_directory.h"

namespace brindle {
namespace {

constexpr int BlockSize = 25;

class StageSweepTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { harness.SetUp(dataDirectory.Path()); }
    void TearDown() override { harness.TearDown(); }

    test_support::TempDirectory dataDirectory{"harness"};
    GameHarness harness;
};

TEST_P(StageSweepTest, EveryStageIsClearedWithItsCrown) {
    for (int stage = GetParam(); stage < GetParam() + BlockSize && stage <= Level::LevelMax; ++stage) {
        const StageReport r = PlayStage(harness, stage);
        EXPECT_TRUE(r.cleared) << "stage " << stage << " fell on tile " << r.deathTileId.value_or(-1);
        EXPECT_EQ(r.stars, 3) << "stage " << stage;
        EXPECT_TRUE(r.crown) << "stage " << stage;
        EXPECT_EQ(r.gems, r.gemObjective) << "stage " << stage;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, StageSweepTest, ::testing::Range(0, Level::LevelMax + 1, BlockSize),
                         [](const auto& param) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Stages%03dTo%03d", param.param,
                                           param.param + BlockSize - 1);
                             return std::string(name);
                         });

}  // namespace
}  // namespace brindle
