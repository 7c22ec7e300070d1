/*
 * Checks what the player sees of the runner: which picture is shown and how it is mirrored, how it
 * faces the camera, its hop, its shadow and drop line, and its costumes. The tests change the
 * model or pose the camera, step the frame loop by a known number of 1/60 s frames, then read the
 * components the look is built from. The aliases of the one fixture only group the tests by topic.
 * Several checks depend on an exact frame count, since hops and costume changes play out over
 * time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/scene/animator.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "presentation/player/costume_renderer.h"
#include "presentation/player/player_renderer_sprite.h"
#include "presentation/player/smoke_animation_player.h"
#include "presentation/player/tile_step_renderer.h"
#include "tests/presentation/player/runner_fixture.h"

namespace brindle::testing {
namespace {

enum class Turn { Left, Right };

using RunnerView = RunnerLookTest;

// One path of turns followed by a camera roll in degrees, with the view expected at the end. The
// back picture has size 0.8 and the side picture 0.75, and the sign of scaleX is the mirror, so
// -0.75 is a side view with the mirror at -1.
struct ViewCase {
    const char* name;
    std::vector<Turn> turns;
    float rigRoll;
    bool side;
    float scaleX;  // the sprite's local x scale: size times the mirror
};

// Turns are made before the camera rolls, as in the game, where the roll eases in after the turn.
TEST_F(RunnerView, BackOrSideByDirectionMirroredByTheWayItRunsOnScreen) {
    const std::vector<ViewCase> cases = {
        {"up", {}, 0.0f, false, -0.8f},
        {"left", {Turn::Left}, 0.0f, true, -0.75f},
        {"left, rolled after the turn", {Turn::Left}, 45.0f, true, -0.75f},
        {"right", {Turn::Right}, 0.0f, true, 0.75f},
        {"right, rolled after the turn", {Turn::Right}, -45.0f, true, 0.75f},
        {"down after a right turn, no roll", {Turn::Right, Turn::Right}, 0.0f, true, -0.75f},
        // After two right turns the view keeps its -45 roll: down the track runs down-right on screen.
        {"down, view rolled right", {Turn::Right, Turn::Right}, -45.0f, true, 0.75f},
        {"down, view rolled left", {Turn::Left, Turn::Left}, 45.0f, true, -0.75f},
        {"up again keeps the last mirror", {Turn::Right, Turn::Left}, 0.0f, false, 0.8f},
        {"up again after a left turn", {Turn::Left, Turn::Right}, 0.0f, false, -0.8f},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runner for each case.
        scene::GameObject& object = scene.CreateObject(std::string("Runner ") + c.name);
        auto& runner = object.AddComponent<PlayerObject>();
        const RunnerVisual made = BuildRunnerVisual(runner, RunnerLook{}, &camera.GetTransform(), &tweens);
        SetCamera(0.0f, 0.0f);
        Seconds(0.4f);  // past the driver's start delay, so the direction reaches PlayerObject
        for (Turn turn : c.turns) {
            if (turn == Turn::Left) {
                runner.Player().TurnLeft();
            } else {
                runner.Player().TurnRight();
            }
            // A frame after each turn lets the presenter see every direction on the way. Right
            // then left ends facing up with scale 0.8, while left then right ends with -0.8, so
            // the step in between decides the result.
            Frames(1);
        }
        SetCamera(c.rigRoll, 0.0f);
        Frames(2);
        EXPECT_EQ(made.renderer->IsSide().Value(), c.side);
        EXPECT_EQ(made.animator->GetBool(render::Animator::StringToHash("Side")), c.side);
        const glm::vec3 scale = made.sprite->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, c.scaleX);
        // The mirror flips x alone. A negative y would turn the picture upside down.
        EXPECT_FLOAT_EQ(scale.y, std::abs(c.scaleX));
        // The runner is removed, and a frame run, before the next case creates its own in the same
        // scene.
        object.Destroy();
        Frames(1);
    }
}

// Both angles are in degrees and go to SetCamera: the first rolls the whole rig about the track's
// z axis, the second rolls the camera inside the rig's tilt.
struct CameraPose {
    float rigRoll;
    float vCamRoll;
};

TEST_F(RunnerView, FacesTheCameraAndStaysUprightHoweverTheViewRollsOrTilts) {
    const std::vector<CameraPose> poses = {{0, 0}, {45, 0}, {-45, 0}, {90, 0}, {0, 30}, {45, -40}};
    Frames(1);
    for (const CameraPose& pose : poses) {
        SCOPED_TRACE(::testing::Message() << "rig " << pose.rigRoll << ", vCam " << pose.vCamRoll);
        SetCamera(pose.rigRoll, pose.vCamRoll);
        Frames(1);
        const glm::quat cameraRotation = camera.GetTransform().Rotation();
        const glm::quat sprite = look.sprite->GetTransform().Rotation();
        const glm::vec3 right = sprite * glm::vec3(1, 0, 0), up = sprite * glm::vec3(0, 1, 0);
        const glm::vec3 cameraRight = cameraRotation * glm::vec3(1, 0, 0);
        const glm::vec3 cameraUp = cameraRotation * glm::vec3(0, 1, 0);
        // Unit vectors have a dot product of 1 only when they point the same way, so these two
        // checks pin the sprite's right and up axes to the camera's and leave no roll between
        // them.
        EXPECT_NEAR(glm::dot(right, cameraRight), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(up, cameraUp), 1.0f, 1e-4f);
        // The picture's face (-z) points at the camera.
        const glm::vec3 toCamera =
            glm::normalize(camera.GetTransform().Position() - look.sprite->GetTransform().Position());
        EXPECT_NEAR(glm::dot(sprite * glm::vec3(0, 0, -1), toCamera), 1.0f, 1e-4f);
    }
}

using RunnerHop = RunnerLookTest;

// The hop is a height along negative z. At frame 9, 0.15 s into the 0.3 s rise, OutQuad gives 1 -
// 0.5 * 0.5 = 0.75, hence -0.75. At frame 27 the fall is half done and InQuad gives 0.25, so z is
// -1 + 0.25 = -0.75 again. Frame 36 is the landing, and frame 40 shows that the visual stays down.
TEST_F(RunnerHop, RisesToMinusOneInHalfTheJumpAndLandsWithIt) {
    Frames(1);
    Jump(0.6f);
    struct Sample {
        int frames;  // since the jump
        float z;
    };
    // OutQuad up for 0.3 s, then InQuad down for 0.3 s.
    const std::vector<Sample> samples = {{0, 0.0f},    {9, -0.75f}, {18, -1.0f},
                                         {27, -0.75f}, {36, 0.0f},  {40, 0.0f}};
    int at = 0;
    for (const Sample& s : samples) {
        // Sample times count from the jump, so only the difference to the previous sample is run.
        // The first sample runs no frame and reads the height at the moment of the jump.
        Frames(s.frames - at);
        at = s.frames;
        EXPECT_NEAR(VisualZ(), s.z, 1e-3f) << "at frame " << s.frames;
    }
    EXPECT_FALSE(Model().IsJumping().Value());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Twelve frames are 0.2 s of the 0.3 s rise, so the visual is at about -0.89 when the second jump
// comes. A hop restarted from the ground would miss the first-frame check by far, and one added on
// top of the old height would go below -1. After 36 more frames the second hop has landed and no
// tween may be left over from the first.
TEST_F(RunnerHop, AJumpInMidAirReplacesTheHopInsteadOfStackingIt) {
    Frames(1);
    Jump(0.6f);
    Frames(12);
    const float before = VisualZ();
    Jump(0.6f);
    float lowest = 0.0f;
    for (int f = 0; f < 36; ++f) {
        Frames(1);
        lowest = std::min(lowest, VisualZ());
        if (f == 0) {
            EXPECT_NEAR(VisualZ(), before, 0.05f) << "the new hop starts where the visual is";
        }
    }
    EXPECT_GE(lowest, -1.0f - 1e-4f);
    EXPECT_NEAR(VisualZ(), 0.0f, 1e-4f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(RunnerHop, AJumpOfADeadRunnerSetsTheAnimatorButDoesNotHop) {
    Frames(1);
    Model().Die();
    Jump(0.6f);
    // Frame 18 is the top of a 0.6 s hop, where a living runner would be at -1, so a height of
    // exactly 0 shows that no hop began.
    Frames(18);
    EXPECT_EQ(VisualZ(), 0.0f);
    EXPECT_TRUE(look.animator->GetBool(render::Animator::StringToHash("Jumping")));
    EXPECT_TRUE(look.animator->GetBool(render::Animator::StringToHash("Dead")));
    // Both flags are set at once, and the fall state wins over the jump state.
    EXPECT_EQ(look.animator->CurrentStateName(), "BackFall");
}

TEST_F(RunnerHop, TheAnimatorShowsTheJumpThenTheRunAgain) {
    Frames(1);
    Jump(0.6f);
    Frames(2);
    EXPECT_EQ(look.animator->CurrentStateName(), "BackJump");
    // 0.7 s is 42 frames, which passes the landing at frame 36 and leaves some frames for the
    // animator to return to the run.
    Seconds(0.7f);
    EXPECT_EQ(look.animator->CurrentStateName(), "BackRun");
}

using RunnerShadow = RunnerLookTest;

// The shadow's alpha falls in a line from 0.5 on the ground to 0.2 at z = -1: at -0.5 it is 0.5 -
// 0.3 * 0.5 = 0.35. Outside that range it is held, so 0.3 gives 0.5 and -1.6 gives 0.2. The drop
// line has no such limit, and its far end follows the visual's z in every case.
TEST_F(RunnerShadow, FadesAndTheDropLineStretchesWithTheHeight) {
    struct Height {
        float z;
        float alpha;
    };
    const std::vector<Height> heights = {{0.3f, 0.5f},  {0.0f, 0.5f},  {-0.5f, 0.35f},
                                         {-1.0f, 0.2f}, {-1.6f, 0.2f}, {0.0f, 0.5f}};
    Frames(1);
    auto* shadow = look.shadow->Object().GetComponent<render::SpriteRenderer>();
    auto* line = look.dropLine->Object().GetComponent<render::LineRenderer>();
    for (const Height& h : heights) {
        SCOPED_TRACE(h.z);
        // The height is set by hand. No jump is running, so no tween overwrites it during the
        // frame.
        look.visual->GetTransform().SetLocalPosition({0.0f, 0.0f, h.z});
        Frames(1);
        EXPECT_NEAR(look.shadow->AlphaFade(), h.alpha, 1e-5f);
        EXPECT_NEAR(shadow->color.a, h.alpha, 1e-5f);
        EXPECT_EQ(line->GetPosition(0), glm::vec3(0.0f));
        EXPECT_EQ(line->GetPosition(1), glm::vec3(0.0f, 0.0f, h.z));
    }
}

TEST_F(RunnerShadow, GoesWhenTheRunnerFalls) {
    Frames(1);
    // Counted before the death, so the drop by exactly one shows that the shadow alone left the
    // drawn frame and the runner's own picture is still there.
    const std::size_t sprites = renderSystem.LastFrame().Sprites().size();
    Model().Die();
    Frames(1);
    EXPECT_FALSE(look.shadow->Object().ActiveSelf());
    EXPECT_EQ(renderSystem.LastFrame().Sprites().size(), sprites - 1);
}

// ---- costumes --------------------------------------------------------------------------------

using RunnerCostume = RunnerLookTest;

TEST_F(RunnerCostume, RabbitEarsGoOnAndOffOnlyUnderThePuff) {
    int puffs = 0;
    // The counter lives as long as this local subscription and is declared before it, so the
    // callback never outlives the variable it captures.
    rx::Subscription counting = look.smoke->OnItemViewChanged().Subscribe([&](const rx::Unit&) { ++puffs; });
    Frames(1);
    scene::GameObject& ears = *look.rabbit->rabbitRenderer;
    auto* puff = look.smoke->Object().GetComponent<render::SpriteRenderer>();
    EXPECT_FALSE(ears.ActiveSelf());
    EXPECT_FALSE(puff->Enabled());

    Model().SetAsRabbit();
    Frames(1);
    EXPECT_TRUE(puff->Enabled()) << "the puff plays";
    EXPECT_FALSE(ears.ActiveSelf()) << "not before the puff covers the runner";
    // A quarter of a second is enough for the puff to reach the point where it reports the change,
    // and the ears appear with that report.
    Seconds(0.25f);
    EXPECT_EQ(puffs, 1);
    EXPECT_TRUE(ears.ActiveSelf());
    EXPECT_TRUE(look.rabbit->rabbitBack->ActiveSelf());
    EXPECT_FALSE(look.rabbit->rabbitSide->ActiveSelf());
    Seconds(0.5f);
    EXPECT_FALSE(puff->Enabled()) << "the puff is gone once it has played";

    Seconds(0.1f);  // past the start delay, so turns reach the presenter
    Model().TurnLeft();
    Frames(1);
    // Turning swaps the back ears for the side ears within a frame and without a puff: the count
    // below moves from 1 to 2 through the reset alone.
    EXPECT_FALSE(look.rabbit->rabbitBack->ActiveSelf());
    EXPECT_TRUE(look.rabbit->rabbitSide->ActiveSelf());

    Model().ResetRabbit();
    Frames(1);
    // Taking the ears off waits for the puff just as putting them on does, so they are still there
    // one frame after the reset.
    EXPECT_TRUE(ears.ActiveSelf());
    Seconds(0.25f);
    EXPECT_EQ(puffs, 2);
    EXPECT_FALSE(ears.ActiveSelf());
    EXPECT_FALSE(look.rabbit->rabbitSide->ActiveSelf());
}

TEST_F(RunnerCostume, ATurtleRunStartsInTheShellUnderAPuffAndRabbitOverlaysIgnoreTheirFirstValue) {
    int puffs = 0;
    rx::Subscription counting = look.smoke->OnItemViewChanged().Subscribe([&](const rx::Unit&) { ++puffs; });
    // Set before any frame has run, so the turtle state is already there when the look first
    // updates. The shell still waits for its puff, and the count of 1 shows that the rabbit
    // overlay added none of its own.
    Model().SetAsTurtle();
    Frames(1);
    scene::GameObject& shell = *look.turtle->turtleRenderer;
    EXPECT_FALSE(shell.ActiveSelf());
    Seconds(0.25f);
    EXPECT_EQ(puffs, 1);
    EXPECT_TRUE(shell.ActiveSelf());
    EXPECT_TRUE(look.turtle->turtleBack->ActiveSelf());
    EXPECT_FALSE(look.rabbit->rabbitRenderer->ActiveSelf());
}

TEST_F(RunnerCostume, AFallTakesTheCostumeOffAndCancelsAChangeStillWaitingForItsPuff) {
    Model().SetAsTurtle();
    Seconds(0.3f);
    ASSERT_TRUE(look.turtle->turtleRenderer->ActiveSelf());
    // The change and the death come with no frame between them, so the rabbit ears are still
    // waiting when the runner dies. The half second that follows is longer than a puff needs to
    // bring a costume on, so ears that were not cancelled would be visible by then.
    Model().SetAsRabbit();
    Model().Die();
    Seconds(0.5f);
    EXPECT_FALSE(look.turtle->turtleRenderer->ActiveSelf());
    EXPECT_FALSE(look.rabbit->rabbitRenderer->ActiveSelf());
}

}  // namespace
}  // namespace brindle::testing
