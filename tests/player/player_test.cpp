/*
 * Tests the player model by itself: speed modes, steps, turns, death and the timing of jumps. Most
 * tests build a Player, call it directly and read its observable values, or count what its events
 * deliver. The jump tests add a fixture with a placed tile and drive the main loop by hand,
 * because a landing comes from a timer on that loop. Tiles, level and loop are shared by the
 * process, and the base fixture cleans them before and after each test.
 */
#include "player/player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/frame_loop.h"
#include "state/level.h"
#include "state/side_simulation.h"
#include "tests/player/player_fixture.h"
#include "track/tap_queue.h"

namespace brindle {
namespace {

using PlayerModelTest = testing::PlayerTest;

TEST_F(PlayerModelTest, StartsAsTheRunnerOfANewRun) {
    Player player;
    EXPECT_EQ(player.Direction().Value(), glm::ivec2(0, 1));
    EXPECT_FLOAT_EQ(player.Speed().Value(), 5.0f);
    EXPECT_FLOAT_EQ(player.SpeedMultiplier().Value(), 1.0f);
    EXPECT_FLOAT_EQ(player.GetSpeed(), 5.0f);
    EXPECT_FALSE(player.IsDead().Value());
    EXPECT_FALSE(player.IsJumping().Value());
    EXPECT_EQ(player.TileSteppingOn().Value(), nullptr);
}

TEST_F(PlayerModelTest, EffectiveSpeedCombinesTheModes) {
    struct Case {
        float speed;
        float multiplier;
        bool rabbit;
        bool turtle;
        float expected;
    };
    // The turtle works on top of the stage's multiplier: 5 × 0.9 × 0.8 = 3.6. With both modes on,
    // 3 × 1.2 × 0.8 = 2.88 lies under the cap of 4 and is left alone, while the rabbit by itself
    // may reach 6.
    const std::vector<Case> cases = {
        {5.0f, 1.3f, false, false, 6.5f},
        // Rabbit replaces the stage's multiplier.
        {5.0f, 1.3f, true, false, 6.0f},
        {5.0f, 0.9f, false, true, 3.6f},
        // 5 × 1.2 × 0.8 = 4.8, capped.
        {5.0f, 1.3f, true, true, 4.0f},
        {3.0f, 1.3f, true, true, 2.88f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.multiplier << " " << c.rabbit << c.turtle);
        Player player;
        player.SetSpeed(c.speed);
        player.SetSpeedMultiplier(c.multiplier);
        if (c.rabbit) player.SetAsRabbit();
        if (c.turtle) player.SetAsTurtle();
        EXPECT_FLOAT_EQ(player.GetSpeed(), c.expected);
    }
}

// The rabbit only hides the stage's multiplier and does not overwrite it, so 5 × 0.9 = 4.5 comes
// back once both modes are off.
TEST_F(PlayerModelTest, ResettingTheModesRestoresTheStageSpeed) {
    Player player;
    player.SetSpeedMultiplier(0.9f);
    player.SetAsRabbit();
    player.SetAsTurtle();
    player.ResetRabbit();
    player.ResetTurtle();
    EXPECT_FLOAT_EQ(player.GetSpeed(), 4.5f);
}

// The ghost's runner plays in a side simulation: its rabbit while the turtle runs must not reach the
// player's secret gems, which listen class-wide.
TEST_F(PlayerModelTest, RabbitWhileTurtleInASideSimulationRaisesNothing) {
    Player player;
    int raised = 0;
    rx::Subscription subscription = Player::OnTurtleRabbit.Subscribe([&] { ++raised; });
    // Marked before either mode is set, so both calls run inside the side simulation. Turtle first
    // and then rabbit is the order that raises the event in an ordinary run.
    SideSimulation::Mark();
    player.SetAsTurtle();
    player.SetAsRabbit();
    EXPECT_EQ(raised, 0);
    // The mode itself still takes hold; only the event is held back.
    EXPECT_TRUE(player.IsRabbit().Value());
}

TEST_F(PlayerModelTest, RabbitWhileTurtleRaisesTheEventOncePerCall) {
    Player player;
    int raised = 0;
    rx::Subscription subscription = Player::OnTurtleRabbit.Subscribe([&] { ++raised; });

    player.SetAsRabbit();
    EXPECT_EQ(raised, 0);

    // The rabbit is already on here, and turning the turtle on must raise nothing. The total of 2
    // comes from the two rabbit calls that follow; a third would mean that this line raised one
    // too.
    player.SetAsTurtle();
    player.SetAsRabbit();
    player.SetAsRabbit();
    EXPECT_EQ(raised, 2);
}

TEST_F(PlayerModelTest, StepOnTileNotifiesOnlyOnAChange) {
    Player player;
    Tile& a = PlaceTile(1001, TileType::Normal, {0.0f, 0.0f}, {0.0f, 1.0f});
    Tile& b = PlaceTile(1002, TileType::Normal, {0.0f, 1.0f}, {0.0f, 1.0f});
    std::vector<Tile*> seen;
    rx::Subscription watch =
        player.TileSteppingOn().Subscribe([&](Tile* const& tile) { seen.push_back(tile); });

    player.StepOnTile(&a);
    player.StepOnTile(&a);
    player.StepOnTile(&b);

    // The leading null is the current value, delivered on subscribing. The second step on the same
    // tile adds no entry.
    EXPECT_EQ(seen, (std::vector<Tile*>{nullptr, &a, &b}));
}

// With no tile stepped on yet, the player answers as if it stood on the start.
TEST_F(PlayerModelTest, OnStartTileAnswersForTheStartAndBeforeTheFirstStep) {
    Player player;
    EXPECT_TRUE(player.OnStartTile());
    player.StepOnTile(&PlaceTile(1000, TileType::Start, {0.0f, 0.0f}, {0.0f, 1.0f}));
    EXPECT_TRUE(player.OnStartTile());
    player.StepOnTile(&PlaceTile(1001, TileType::Normal, {0.0f, 2.0f}, {0.0f, 1.0f}));
    EXPECT_FALSE(player.OnStartTile());
}

// The event belongs to the class, so one subscription hears both players. A player who dies before
// any step reports 0 in place of a tile id.
TEST_F(PlayerModelTest, DieReportsTheTileSteppedOn) {
    std::vector<int> deaths;
    rx::Subscription watch = Player::OnPlayerDead().Subscribe([&](const int& id) { deaths.push_back(id); });
    {
        Player player;
        player.Die();
        EXPECT_TRUE(player.IsDead().Value());
    }
    {
        Player player;
        player.StepOnTile(&PlaceTile(3017, TileType::Normal, {0.0f, 0.0f}, {0.0f, 1.0f}));
        player.Die();
    }
    EXPECT_EQ(deaths, (std::vector<int>{0, 3017}));
}

// A left turn takes (x, y) to (-y, x) and a right turn takes it to (y, -x), so four of either lead
// back to the first heading.
TEST_F(PlayerModelTest, TurnsRotateAQuarterAndEmitOnTurn) {
    struct Case {
        const char* name;
        bool left;
        std::vector<glm::ivec2> directions;
    };
    const std::vector<Case> cases = {
        {"left", true, {{-1, 0}, {0, -1}, {1, 0}, {0, 1}}},
        {"right", false, {{1, 0}, {0, -1}, {-1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        int turns = 0;
        rx::Subscription watch = player.OnTurn().Subscribe([&](const rx::Unit&) { ++turns; });
        std::vector<glm::ivec2> directions;
        for (int i = 0; i < 4; ++i) {
            if (c.left) {
                player.TurnLeft();
            } else {
                player.TurnRight();
            }
            directions.push_back(player.Direction().Value());
        }
        EXPECT_EQ(directions, c.directions);
        // Four turns give four calls, so subscribing by itself delivers nothing, unlike the
        // observable values.
        EXPECT_EQ(turns, 4);
    }
}

// From (0, 1) the left tap gives (-1, 0), and the two right taps pass through (0, 1) to (1, 0).
TEST_F(PlayerModelTest, TapsTurnTheRunnerThroughTheirClass) {
    Player player;
    TapQueue::LeftTap(1).HandleTap(player);
    EXPECT_EQ(player.Direction().Value(), glm::ivec2(-1, 0));
    TapQueue::RightTap(2).HandleTap(player);
    TapQueue::RightTap(3).HandleTap(player);
    EXPECT_EQ(player.Direction().Value(), glm::ivec2(1, 0));
}

// A jump tile heading right; the runner stands `ahead` units before its centre, a little off the
// centre line (which must not matter).
class JumpTest : public testing::PlayerTest {
protected:
    // The base set-up has to come first because it clears the tile manager, which would drop the
    // tiles placed here.
    void SetUp() override {
        PlayerTest::SetUp();
        _jumpTile = &PlaceTile(10020, TileType::Normal, {8.0f, 3.0f}, {1.0f, 0.0f}, 1.1f);
        _player.StepOnTile(&PlaceTile(10019, TileType::Normal, {7.0f, 3.0f}, {1.0f, 0.0f}, 1.1f));
    }

    // Works only for this tile's heading to the right. With 0.6 ahead the runner stands at (7.4,
    // 3.2), and a negative value puts it past the centre.
    void StandBefore(float ahead) { _player.Position = _jumpTile->Position - glm::vec2(ahead, -0.2f); }
    Tap& JumpTap() { return TapQueue::JumpTap(_jumpTile->Id); }

    Player _player;
    Tile* _jumpTile = nullptr;
};

TEST_F(JumpTest, TheMultiplierGrowsWithHowEarlyTheTapComes) {
    struct Case {
        int level;
        float ahead;
        float expected;
    };
    // The multiplier climbs from 1.95 at 0.5 ahead to 2.15 at the window's far end. Level 10 has a
    // window of 0.2, so 0.6 ahead is halfway: 2.05. At level 30, 0.1 / 0.142857 = 0.7 gives 1.95 +
    // 0.2 × 0.7 = 2.09. From level 40 on it stays at 1.95.
    const std::vector<Case> cases = {
        {10, 0.4f, 1.95f},
        {10, 0.6f, 2.05f},
        {10, 0.9f, 2.15f},
        {10, 5.0f, 2.15f},
        {10, 0.0f, 1.95f},
        {10, -0.3f, 1.95f},  // already past the centre
        {25, 0.6f, 2.05f},
        {26, 0.6f, 2.05f},
        // The window narrows in floating point: 0.7 − 0.2 × 4/14 − 0.5 = 0.142857.
        {30, 0.6f, 2.09f},
        {39, 0.507f, 2.048f},
        {39, 0.6f, 2.15f},
        {40, 0.6f, 1.95f},
        {40, 0.9f, 1.95f},
        {150, 0.9f, 1.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " ahead " << c.ahead);
        Level::SetCurrentLevel(c.level);
        StandBefore(c.ahead);
        // The tolerance has to allow for level 39, whose window of about 0.0143 magnifies any
        // rounding in the distance some 14 times.
        EXPECT_NEAR(_player.GetJumpMultiplier(JumpTap()), c.expected, 1e-4f);
    }
}

// The time is multiplier × tile scale / effective speed. At level 10 that is 2.05 × 1.1 / (4 ×
// 0.9), about 0.626 s.
TEST_F(JumpTest, JumpTimeCoversTheTileLengthsAtTheEffectiveSpeed) {
    struct Case {
        int level;
        float multiplier;
    };
    for (const Case& c : std::vector<Case>{{10, 2.05f}, {40, 1.95f}}) {
        SCOPED_TRACE(c.level);
        Level::SetCurrentLevel(c.level);
        _player.SetSpeed(4.0f);
        _player.SetSpeedMultiplier(0.9f);
        StandBefore(0.6f);
        _player.Jump(JumpTap());
        EXPECT_NEAR(_player.JumpTime, c.multiplier * 1.1f / 3.6f, 1e-5f);
        EXPECT_TRUE(_player.IsJumping().Value());
    }
}

TEST_F(JumpTest, ASecondJumpRestartsTheLandingTimer) {
    // Stage 40: 1.95 tile lengths; 1.95 × 1.1 / 2.145 = 1 s, 60 frames.
    Level::SetCurrentLevel(40);
    _player.SetSpeed(2.145f);
    std::vector<bool> jumping;
    rx::Subscription watch = _player.IsJumping().Subscribe([&](const bool& j) { jumping.push_back(j); });
    core::FixedStepDriver frames(core::MainLoop());

    _player.Jump(JumpTap());
    frames.Run(30);
    _player.Jump(JumpTap());
    ASSERT_NEAR(_player.JumpTime, 1.0f, 1e-5f);

    // Past the first jump's landing, short of the second's.
    frames.Run(58);
    EXPECT_TRUE(_player.IsJumping().Value());
    frames.Run(3);
    EXPECT_FALSE(_player.IsJumping().Value());
    // Both jumps are reported, the second although already in the air; one landing.
    EXPECT_EQ(jumping, (std::vector<bool>{false, true, true, false}));
}

TEST_F(JumpTest, TheLandingWaitsWhileGameTimeStands) {
    Level::SetCurrentLevel(40);
    core::FixedStepDriver frames(core::MainLoop());
    _player.Jump(JumpTap());

    core::MainLoop().GetClock().SetTimeScale(0.0f);
    // Ten seconds' worth of frames at time scale 0, many times the jump's length, must not move
    // the landing timer at all.
    frames.Run(600);
    EXPECT_TRUE(_player.IsJumping().Value());

    core::MainLoop().GetClock().SetTimeScale(1.0f);
    // The whole jump is still to come: 1.95 × 1.1 / 5 = 0.429 s is 25.7 frames, cut to 25, and the
    // two extra frames carry it past the landing.
    frames.Run(static_cast<int>(_player.JumpTime * 60.0f) + 2);
    EXPECT_FALSE(_player.IsJumping().Value());
}

TEST_F(JumpTest, ARunnerGoneMidJumpLeavesNoTimerBehind) {
    Level::SetCurrentLevel(40);
    {
        auto player = std::make_unique<Player>();
        player->StepOnTile(_jumpTile);
        player->Jump(JumpTap());
        EXPECT_EQ(core::MainLoop().GetTimers().PendingCount(), 1u);
    }
    // Destroying the player has to cancel its landing timer, or the timer would outlive the runner
    // it acts on.
    EXPECT_EQ(core::MainLoop().GetTimers().PendingCount(), 0u);
    // Runs two seconds, well past the planned landing, so a callback left behind would get its
    // chance to fire here.
    core::FixedStepDriver(core::MainLoop()).Run(120);
}

// Before the first step there is no tile under the runner; the jump tile's scale stands in (all
// tiles of a stage share it).
TEST_F(JumpTest, AJumpTapPerformsTheJumpEvenBeforeTheFirstStep) {
    Level::SetCurrentLevel(40);
    // A new player is needed because the fixture's own has already stepped on a tile.
    Player fresh;
    JumpTap().HandleTap(fresh);
    EXPECT_TRUE(fresh.IsJumping().Value());
    EXPECT_NEAR(fresh.JumpTime, 1.95f * 1.1f / 5.0f, 1e-5f);
}

}  // namespace
}  // namespace brindle
