/*
 * Runs the player's runner frame by frame in the game harness and checks what drives it: the start
 * delay, the clamped body speed, which touches count as taps, and how the turtle, rabbit and speed
 * settings change from stage to stage. Input is fed before a step and its effect read after it, so
 * the order of those calls decides which frame a touch belongs to.
 */
#include <glm/geometric.hpp>

#include "engine/physics/scene_bridge.h"
#include "generation/level_tuning.h"
#include "runner/touch_input.h"
#include "state/game_start_data_board.h"
#include "tests/runner/runner_fixture.h"
#include "track/tap_controller.h"
#include "track/tap_queue.h"

namespace brindle::testing {
namespace {

TEST_F(RunnerTest, StandsStillForTheStartDelayThenRuns) {
    h.LoadRun(0);
    const glm::vec3 start = h.RunnerPosition();
    // 0.35 s is 21 frames; the first movement step follows the frame the delay ends in.
    h.Step(20);
    EXPECT_FALSE(h.Runner().IsMoving());
    EXPECT_EQ(h.RunnerPosition(), start);
    // This makes 23 frames, two past the end of the delay, and the two steps after it leave time
    // for visible movement.
    h.Step(3);
    EXPECT_TRUE(h.Runner().IsMoving());
    h.Step(2);
    EXPECT_GT(h.RunnerPosition().y, start.y);
    EXPECT_EQ(h.GetPlayer().Position, glm::vec2(h.Runner().myRigidbody->Position()));
}

struct SpeedCase {
    float modelSpeed;
    float bodySpeed;
};

class BodySpeedTest : public RunnerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BodySpeedTest, ClampsTheModelSpeed) {
    h.LoadRun(0);
    h.Step(25);
    // Loading a stage installs its own multiplier. Setting it to 1 lets the body's speed be
    // compared directly with the model speed, and the 25 steps before it outlast the 21-frame
    // delay.
    h.GetPlayer().SetSpeedMultiplier(1.0f);
    h.GetPlayer().SetSpeed(GetParam().modelSpeed);
    h.Step(1);
    EXPECT_NEAR(glm::length(h.Runner().myRigidbody->Velocity()), GetParam().bodySpeed, 1e-4f);
}

// 9 is cut to 7.2 and -3 is raised to 0, while 5 and the upper limit itself pass unchanged.
INSTANTIATE_TEST_SUITE_P(Speeds, BodySpeedTest,
                         ::testing::Values(SpeedCase{9.0f, 7.2f}, SpeedCase{-3.0f, 0.0f},
                                           SpeedCase{5.0f, 5.0f}, SpeedCase{7.2f, 7.2f}));

// Only touch index 0 counts, and only in the frame it begins.
TEST_F(RunnerTest, OnlyTheFirstTouchInTheFrameItBeginsIsATap) {
    h.LoadRun(0);
    struct Script {
        const char* name;
        std::vector<std::vector<std::pair<int, bool>>> frames;  // (pointer, press) fed before each frame
        std::vector<bool> taps;
    };
    const std::vector<Script> scripts = {
        {"press and hold", {{{0, true}}, {}, {}}, {true, false, false}},
        {"press, release, press again", {{{0, true}}, {{0, false}}, {{0, true}}}, {true, false, true}},
        {"second finger while the first is held", {{{0, true}}, {{1, true}}, {}}, {true, false, false}},
        {"first lifts, second stays", {{{0, true}}, {{1, true}}, {{0, false}}}, {true, false, false}},
        {"press and release within one frame", {{{0, true}, {0, false}}, {}}, {true, false}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // All scripts share one loaded run, and some end with a finger still down. Without the
        // reset, the first press of the next script would not be a fresh touch.
        TouchInput::Reset();
        for (std::size_t f = 0; f < script.frames.size(); ++f) {
            for (auto [pointer, press] : script.frames[f]) {
                press ? h.Press(pointer) : h.Release(pointer);
            }
            h.Step(1);
            EXPECT_EQ(PlayerObject::Tap(), script.taps[f]) << "frame " << f;
        }
    }
}

TEST_F(RunnerTest, TapsWhileInputIsHeldAreLost) {
    h.LoadRun(4);  // past the tutorial, which holds input on its own
    RunOntoTrack();
    int performed = 0;
    rx::Subscription counting = TapController::OnTap().Subscribe([&](Tap* const&) { ++performed; });
    const Tap* head = TapQueue::Head().Value();
    ASSERT_NE(head, nullptr);

    PlayerObject::SetHoldInput(true);
    h.Tap();
    PlayerObject::SetHoldInput(false);
    // Two more frames give a tap that was merely delayed the chance to show. The count stays 0 and
    // the head of the queue is the same, so the tap was dropped.
    h.Step(2);
    EXPECT_EQ(performed, 0);
    EXPECT_EQ(TapQueue::Head().Value(), head);

    h.Tap();
    EXPECT_EQ(performed, 1);
}

TEST_F(RunnerTest, TurtleStartLastsUntilTheNextStage) {
    h.LoadRun(2, /*turtle=*/true);
    EXPECT_TRUE(h.GetPlayer().IsTurtle().Value());
    // The start request is already cleared while the player is still a turtle, so the mode now
    // lives in the player and the request cannot carry over to another run.
    EXPECT_FALSE(GameStartDataBoard::IsTurtle);
    PlayInto(3);
    EXPECT_FALSE(h.GetPlayer().IsTurtle().Value());
}

TEST_F(RunnerTest, RabbitModeEndsOnTheNextStage) {
    h.LoadRun(2);
    RunOntoTrack();
    h.GetPlayer().SetAsRabbit();
    h.Step(1);
    EXPECT_TRUE(h.GetPlayer().IsRabbit().Value());
    PlayInto(3);
    EXPECT_FALSE(h.GetPlayer().IsRabbit().Value());
}

TEST_F(RunnerTest, EachStageInstallsItsOwnSpeed) {
    h.LoadRun(4);
    // The expected values are read from the factory rather than written out, so retuning a stage
    // does not break this test.
    const SteadySpeedSetting four = PlayerSpeedControllerFactory::Get(4);
    EXPECT_FLOAT_EQ(h.GetPlayer().Speed().Value(), four.Speed);
    EXPECT_FLOAT_EQ(h.GetPlayer().SpeedMultiplier().Value(), four.Multiplier);
    PlayInto(5);
    const SteadySpeedSetting five = PlayerSpeedControllerFactory::Get(5);
    EXPECT_FLOAT_EQ(h.GetPlayer().Speed().Value(), five.Speed);
    EXPECT_FLOAT_EQ(h.GetPlayer().SpeedMultiplier().Value(), five.Multiplier);
}

}  // namespace
}  // namespace brindle::testing
