// Runs played by the autopilot through the real scenes: passing stages, saving progress, the deaths
// of missed taps, the tolerance of turn timing and the vanishing track.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/rx/subscription.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "progress/level_progress_manager.h"
#include "runner/player_object.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/harness/game_harness.h"
#include "tests/support/temp_directory.h"
#include "track/tap_queue.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"

namespace brindle {
namespace {

constexpr float Frame = GameHarness::Frame;

class RunTest : public ::testing::Test {
protected:
    void SetUp() override { harness.SetUp(dataDirectory.Path()); }
    void TearDown() override { harness.TearDown(); }

    test_support::TempDirectory dataDirectory{"harness"};
    GameHarness harness;
};

// The moment and tile of the runner's death.
struct DeathRecord {
    // Empty until the runner dies, which lets a test use it as the stop condition of its loop.
    std::optional<int> tileId;
    double time = 0.0;
    // Must be set before a death can happen, because the callback dereferences it.
    GameHarness* harness = nullptr;
    // The callback captures this, so a record must stay at its address while subscribed. The
    // member comes last so that the fields it writes are initialised first.
    rx::Subscription subscription = Player::OnPlayerDead().Subscribe([this](const int& id) {
        tileId = id;
        time = harness->Time();
    });
};

TEST_F(RunTest, OneRunFromTheFirstStagePassesIntoStage25AndSavesEveryStage) {
    AutoplayPlan plan;
    plan.startStage = 0;
    plan.untilStage = 25;
    const AutoplayReport report = PlayAutoplay(harness, plan);

    EXPECT_TRUE(report.reachedTarget);
    EXPECT_EQ(report.deaths, 0);
    EXPECT_EQ(report.finalStage, 25);
    EXPECT_EQ(report.nextLevel, 25);

    // What a restarted game reads back: the store and the save files.
    prefs::ReopenStore();
    // The in-memory values are dropped here and again below, so the checks that follow can pass
    // only on what was saved.
    Level::Reset();
    EXPECT_EQ(Level::NextLevel().Value(), 25);
    LevelProgressManager::ResetInMemoryState();
    for (int stage = 0; stage < 25; ++stage) {
        const LevelProgressManager::IProgressStatus& status = LevelProgressManager::GetProgressStatus(stage);
        EXPECT_EQ(status.Collected(), (std::array<bool, 3>{true, true, true})) << "stage " << stage;
        EXPECT_TRUE(status.GemComplete()) << "stage " << stage;
    }
    // Stage 25 is where the run stops, so 0 to 24 have stars and 25 has none yet.
    EXPECT_FALSE(LevelProgressManager::HasCollected(25, 0));
}

// Boot, play a stage and shut down, three times in one process on one data directory: every boot
// starts a fresh session that reads back what the last one saved, and plays the same way.
TEST(GameBoots, ThreeTimesInOneProcessEachReadingWhatTheLastSaved) {
    test_support::TempDirectory dataDirectory{"boots"};
    std::optional<std::int64_t> framesPerStage;
    for (int boot = 0; boot < 3; ++boot) {
        SCOPED_TRACE(boot);
        GameHarness harness;
        harness.SetUp(dataDirectory.Path());
        EXPECT_EQ(Level::NextLevel().Value(), boot);
        EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::MainMenu);
        EXPECT_EQ(TapQueue::Head().Value(), nullptr);

        AutoplayPlan plan;
        plan.startStage = 0;
        plan.untilStage = 1;
        const AutoplayReport report = PlayAutoplay(harness, plan);
        EXPECT_TRUE(report.reachedTarget);
        EXPECT_EQ(report.deaths, 0);
        if (!framesPerStage) framesPerStage = report.frames;
        EXPECT_EQ(report.frames, *framesPerStage);

        // The next boot starts one stage further on.
        Level::UpdateNextLevel(boot + 1);
        harness.TearDown();
    }
}

struct MissCase {
    const char* name;
    int stage;
    bool jump;      // miss the first jump (else the first turn)
    int deathTile;  // the tile the runner dies on, relative to the missed tap's tile
};

void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.name;
}

class MissedTapTest : public RunTest, public ::testing::WithParamInterface<MissCase> {};

// Past the tutorial stages, which wait for every tap: stage 13 starts "------>", so its first turn is
// tile 7; stage 7 starts "----*-^ ", so its first jump is tile 7 and its gap tile 8.
TEST_P(MissedTapTest, KillsOnTheRightTileThenGameOverAndTheTrackStays) {
    const MissCase& c = GetParam();
    DeathRecord death;
    death.harness = &harness;
    // emplace keeps the first time recorded for a tile, so a repeated notification does not move
    // it.
    std::map<int, double> stepped;
    harness.LoadRun(c.stage);
    rx::Subscription steps = harness.GetPlayer().TileSteppingOn().Subscribe([&](Tile* const& tile) {
        if (tile != nullptr) stepped.emplace(tile->Id, harness.Time());
    });

    Autopilot pilot;
    bool armed = false;
    // The frame limit keeps the loop finite if the runner never falls; the assertion after it then
    // reports that.
    for (int frame = 0; frame < 60 * 60 && !death.tileId; ++frame) {
        const Tap* head = TapQueue::Head().Value();
        // The comparison picks the first tap of the wanted kind: a JumpTap when c.jump is true,
        // anything else when it is false. The armed flag makes sure only one tap is missed.
        if (!armed && head != nullptr && (dynamic_cast<const JumpTap*>(head) != nullptr) == c.jump) {
            pilot.MissNextTap();
            armed = true;
        }
        StepWithAutopilot(harness, pilot);
    }
    ASSERT_TRUE(death.tileId) << "the runner never fell";
    ASSERT_TRUE(pilot.MissedTileId());
    EXPECT_EQ(*death.tileId, *pilot.MissedTileId() + c.deathTile);
    // Death does not end the game at once: the state is still Playing here and turns to GameOver
    // only after the delay measured below.
    EXPECT_EQ(GameState::CurrentState().Value(), GameState::State::Playing);

    const std::size_t tilesAtDeath = TileManager::Count();
    ASSERT_TRUE(harness.StepUntil(
        [] { return GameState::CurrentState().Value() == GameState::State::GameOver; }, 120));
    const double delay = harness.Time() - death.time;
    // The state is looked at only between frames, so the change may show up to one frame after
    // 0.75 s. The lower bound leaves 1e-4 for rounding.
    EXPECT_GE(delay, 0.75 - 1e-4);
    EXPECT_LT(delay, 0.75 + Frame);

    // Well past the 4 s after which a living runner's tiles vanish.
    harness.Step(6 * 60);
    EXPECT_EQ(TileManager::Count(), tilesAtDeath);
    // The equal count could hide one tile replacing another, so each tile stepped on is also
    // looked up by id.
    for (const auto& [id, time] : stepped) EXPECT_NE(TileManager::GetTile(id), nullptr) << "tile " << id;
}

INSTANTIATE_TEST_SUITE_P(Taps, MissedTapTest,
                         ::testing::Values(MissCase{"MissedTurn", 13, false, 0},
                                           MissCase{"MissedJump", 7, true, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

struct TurnTimingCase {
    const char* name;
    float offset;  // tile lengths after the turn tile's centre; negative is early
    bool survives;
};

void PrintTo(const TurnTimingCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnTimingTest : public RunTest, public ::testing::WithParamInterface<TurnTimingCase> {};

// The first turn of stage 13 ("------>--<") is tile 7; tiles 8 and 9 follow on the new leg before the
// next turn. (The tutorial stages 0 to 3 take no tap far from its tile.)
TEST_P(TurnTimingTest, UpToHalfATileOffSurvivesAndFurtherFalls) {
    const TurnTimingCase& c = GetParam();
    constexpr int Stage = 13;
    harness.LoadRun(Stage);
    const Tile* turn = TileManager::GetTile(TileIDDecoder::LevelToId(Stage) + 7);
    ASSERT_NE(turn, nullptr);
    Autopilot pilot;
    pilot.OffsetNextTurn(c.offset * turn->Scale);
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const Tile* on = harness.GetPlayer().TileSteppingOn().Value();
        if (harness.GetPlayer().IsDead().Value() ||
            (on != nullptr && on->Id == TileIDDecoder::LevelToId(Stage) + 9))
            break;
        StepWithAutopilot(harness, pilot);
    }
    EXPECT_EQ(!harness.GetPlayer().IsDead().Value(), c.survives);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TurnTimingTest,
                         ::testing::Values(TurnTimingCase{"EarlyByMoreThanHalf", -0.6f, false},
                                           TurnTimingCase{"EarlyByLessThanHalf", -0.4f, true},
                                           TurnTimingCase{"OnTheCentre", 0.0f, true},
                                           TurnTimingCase{"LateByLessThanHalf", 0.4f, true},
                                           TurnTimingCase{"LateByMoreThanHalf", 0.6f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunTest, TilesVanishFourSecondsAfterTheyWereSteppedOn) {
    harness.LoadRun(0);
    std::map<int, double> stepped;
    rx::Subscription steps = harness.GetPlayer().TileSteppingOn().Subscribe([&](Tile* const& tile) {
        if (tile != nullptr) stepped.emplace(tile->Id, harness.Time());
    });
    Autopilot pilot;
    int checkedGone = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        StepWithAutopilot(harness, pilot);
        ASSERT_FALSE(harness.GetPlayer().IsDead().Value());
        for (const auto& [id, time] : stepped) {
            const double age = harness.Time() - time;
            if (age < 4.0 - 1e-4) {
                EXPECT_NE(TileManager::GetTile(id), nullptr)
                    << "tile " << id << " gone after " << age << " s";
            } else if (age > 4.0 + 1e-4) {
                EXPECT_EQ(TileManager::GetTile(id), nullptr)
                    << "tile " << id << " still there after " << age << " s";
                ++checkedGone;
            }
        }
    }
    EXPECT_GT(checkedGone, 0);
}

}  // namespace
}  // namespace brindle
