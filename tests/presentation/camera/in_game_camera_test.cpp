/*
 * Tests how taps and stage changes move the gameplay camera, and how the rig follows, blends and
 * turns its background. The first tests read the targets, which change as soon as a tap or a new
 * level arrives; the later ones run frames and read the eased transforms and field of view. Tests
 * that go through several stages reset the shared tap state and destroy the old rig before
 * building the next one in the same scene. Frame counts matter throughout, because the loop runs
 * at 60 frames a second and the tweens are checked against their exact durations.
 */
#include "presentation/camera/in_game_camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/ease.h"
#include "generation/level_tuning.h"
#include "presentation/camera/tap_responsive_camera_controller.h"
#include "state/motion_setting.h"
#include "tests/presentation/camera/camera_fixture.h"

namespace brindle {
namespace {

using Gimmick = LevelGimmick::Gimmick;
using testing::CameraRigTest;
using testing::TapKind;

// -1 in `fov` stands for the stage's seeded default field of view.
constexpr float StageFov = -1.0f;

// What is expected after one tap. The values are absolute targets, not changes, so a repeated tap
// that has no further effect lists the same numbers again.
struct Step {
    TapKind tap;
    float roll;   // target roll of the rig
    float tiltZ;  // target z of the gameplay camera, in units of the stage's tilt
    float fov;
};

struct GimmickCase {
    const char* name;
    Gimmick gimmick;
    float startFov;
    std::vector<Step> steps;
};

// The steps of a case build on each other. For Basic the roll moves between -45, 0 and 45 one
// place per turn: a second left stays at 45, a right then goes to 0 and another to -45. A jump
// leaves the roll where it is.
TEST_F(CameraRigTest, TapsSteerRollTiltAndFieldOfViewPerGimmick) {
    const std::vector<GimmickCase> cases = {
        {"Basic rolls the rig",
         Gimmick::Basic,
         StageFov,
         {{TapKind::Left, 45, 0, StageFov},
          {TapKind::Left, 45, 0, StageFov},
          {TapKind::Jump, 45, 0, StageFov},
          {TapKind::Right, 0, 0, StageFov},
          {TapKind::Right, -45, 0, StageFov},
          {TapKind::Right, -45, 0, StageFov},
          {TapKind::Left, 0, 0, StageFov}}},
        {"Fast rolls the rig the same way", Gimmick::Fast, StageFov, {{TapKind::Right, -45, 0, StageFov}}},
        {"Narrow rolls the rig the same way", Gimmick::Narrow, StageFov, {{TapKind::Left, 45, 0, StageFov}}},
        {"Roll tilts the virtual camera",
         Gimmick::Roll,
         StageFov,
         {{TapKind::Left, 0, -1, StageFov},
          {TapKind::Jump, 0, -1, StageFov},
          {TapKind::Left, 0, -1, StageFov},
          {TapKind::Right, 0, 0, StageFov},
          {TapKind::Right, 0, 1, StageFov},
          {TapKind::Left, 0, 0, StageFov}}},
        {"Zoom toggles the field of view on every tap",
         Gimmick::Zoom,
         60.0f,
         {{TapKind::Jump, 0, 0, 67},
          {TapKind::Left, 0, 0, 60},
          {TapKind::Right, 0, 0, 67},
          {TapKind::Jump, 0, 0, 60}}},
    };
    for (const GimmickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework calls these once per test, not per case, so they are called by hand
        // to clear the tap queue and the bird's-eye switch left by the case before.
        TearDown();
        SetUp();
        const int stage = StageWith(c.gimmick);
        Build(stage);
        const float stageFov =
            c.startFov == StageFov ? TapResponsiveCameraControllerFactory::GetDefaultFOV(stage) : c.startFov;
        EXPECT_EQ(rig.inGameCamera->TargetFOV().Value(), stageFov);
        // These limits hold for the seeded default of every stage used here, and Zoom's fixed 60
        // lies inside them too.
        EXPECT_GE(stageFov, 55.0f);
        EXPECT_LE(stageFov, 65.0f);
        const float tilt = Tilt(stage);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("tap " + std::to_string(i + 1));
            const Step& s = c.steps[i];
            // No frame runs between the tap and the checks, so these are the values the rig is
            // heading for, not the pose it has reached.
            Tap(s.tap);
            EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), s.roll);
            EXPECT_NEAR(rig.inGameCamera->TargetVCamRotation().Value().z, s.tiltZ * tilt, 1e-4f);
            EXPECT_EQ(rig.inGameCamera->TargetVCamRotation().Value().x, -45.0f);
            EXPECT_EQ(rig.inGameCamera->TargetFOV().Value(), s.fov == StageFov ? stageFov : s.fov);
        }
        // The rig's scene is torn down between cases.
        for (scene::GameObject* root : std::vector<scene::GameObject*>(scene.RootObjects()))
            if (root != &runnerObject) root->Destroy();
        // The runner object is kept because the fixture holds a reference to it and the next
        // Build() links it again. A frame passes after the old rig is destroyed, before a new one
        // is built in the same scene.
        Frames(1);
    }
}

TEST(TapResponsiveVCamRotation, TiltGrowsWithTheStage) {
    // The third row sits just below the cap: 20 + 40 * 499 / 500 = 59.92. The last lies beyond
    // stage 500, where the tilt stays at 60.
    const struct {
        int level;
        float tilt;
    } cases[] = {{0, 20.0f}, {250, 40.0f}, {499, 59.92f}, {800, 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const TapResponsiveVCamRotation controller(60.0f, c.level);
        EXPECT_NEAR(controller.LeftRotation().z, -c.tilt, 1e-4f);
        EXPECT_NEAR(controller.RightRotation().z, c.tilt, 1e-4f);
        EXPECT_EQ(controller.LeftRotation().x, -45.0f);
    }
}

// Stages pass one into the next; each new controller starts in its normal state and leaves alone
// what a controller of another kind set.
TEST_F(CameraRigTest, StageChangesKeepWhatOtherControllersSet) {
    const int basic = StageWith(Gimmick::Basic);
    // Searching from one past the previous hit gives three different Basic stages, so each level
    // set below is a real change.
    const int basicLater = StageWith(Gimmick::Basic, basic + 1);
    const int basicThird = StageWith(Gimmick::Basic, basicLater + 1);
    const int zoom = StageWith(Gimmick::Zoom);
    const int roll = StageWith(Gimmick::Roll);
    Build(basic);
    const float basicFov = rig.inGameCamera->TargetFOV().Value();
    Tap(TapKind::Left);
    ASSERT_EQ(rig.inGameCamera->TargetRotation().Value(), 45.0f);

    Level::SetCurrentLevel(basicLater);
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), 45.0f);
    EXPECT_EQ(rig.inGameCamera->TargetFOV().Value(),
              TapResponsiveCameraControllerFactory::GetDefaultFOV(basicLater));
    Tap(TapKind::Left);  // state 0 again: a left turn asks for +45 once more
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), 45.0f);
    Tap(TapKind::Right);
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), 0.0f);
    Tap(TapKind::Left);

    // The rig is at +45 here, but the controller made for this stage counts from its normal state.
    // That is why one right tap leads to -45, where the old controller would have gone to 0.
    Level::SetCurrentLevel(basicThird);
    Tap(TapKind::Right);  // from +45 straight over to -45
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), -45.0f);

    Level::SetCurrentLevel(zoom);
    EXPECT_EQ(rig.inGameCamera->TargetFOV().Value(), 60.0f);
    Tap(TapKind::Left);  // the rolling controller is gone: it would have straightened the roll
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), -45.0f);
    EXPECT_EQ(rig.inGameCamera->TargetFOV().Value(), 67.0f);

    Level::SetCurrentLevel(roll);
    // A Roll stage steers only the virtual camera's tilt, so the rig's roll of -45 left over from
    // the Basic stage survives both the change and the tap.
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), -45.0f);
    Tap(TapKind::Left);
    EXPECT_NEAR(rig.inGameCamera->TargetVCamRotation().Value().z, -Tilt(roll), 1e-4f);
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), -45.0f);

    Level::SetCurrentLevel(basic);
    EXPECT_EQ(rig.inGameCamera->TargetFOV().Value(), basicFov);  // seeded by the stage: same every visit
    // Going back to Basic does not undo the tilt either. A left tap on the Roll stage set it, and
    // the Basic controller writes only the roll and the field of view.
    EXPECT_NEAR(rig.inGameCamera->TargetVCamRotation().Value().z, -Tilt(roll), 1e-4f);
    Tap(TapKind::Jump);  // a fresh controller is straight, and a jump asks for straight
    EXPECT_EQ(rig.inGameCamera->TargetRotation().Value(), 0.0f);
    EXPECT_NEAR(rig.inGameCamera->TargetVCamRotation().Value().z, -Tilt(roll), 1e-4f);
}

struct ViewCase {
    const char* name;
    TapKind turn;
    glm::vec3 newLeg;  // the runner's direction after the turn, in the world
    float screenX;     // the sign it must have across the screen
};

// Seen through the real camera once the roll has settled, the new leg runs diagonally up and to
// the side it turned to.
TEST_F(CameraRigTest, AfterATurnTheNewLegRunsUpTowardsTheTurn) {
    const std::vector<ViewCase> cases = {
        {"left turn: up-left", TapKind::Left, {-1, 0, 0}, -1.0f},
        {"right turn: up-right", TapKind::Right, {1, 0, 0}, 1.0f},
    };
    Build(StageWith(Gimmick::Basic));
    Frames(120);
    // The inverse of the camera's rotation turns a world direction into the camera's own axes,
    // where x runs across the screen and y up it.
    const vcam::CameraPose start = rig.brain->Output();
    // Before any turn the track runs straight up the screen.
    const glm::vec3 ahead = glm::inverse(start.Rotation) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_GT(ahead.y, 0.5f);
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.turn);
        Frames(60);
        const glm::vec3 view = glm::inverse(rig.brain->Output().Rotation) * c.newLeg;
        // Multiplying by the expected sign lets one limit serve both sides. With a roll of 45
        // degrees and a tilt of 45 degrees the leg comes out near 0.71 across and 0.5 up, so both
        // limits leave some room.
        EXPECT_GT(view.x * c.screenX, 0.5f);
        EXPECT_GT(view.y, 0.3f);
        // Straighten for the next case.
        Tap(c.turn == TapKind::Left ? TapKind::Right : TapKind::Left);
        // A full second lets the roll return to 0, so the next case starts from the same pose as
        // the first.
        Frames(60);
    }
}

struct TweenCase {
    const char* name;
    Gimmick gimmick;
    TapKind tap;
    int frames;  // the tween's duration at 60 frames a second
    // Reads the animated value the case is about from the running fixture, which lets one loop
    // cover roll, tilt and field of view.
    float (*read)(const CameraRigTest&);
    float from;
    float to;  // NaN: minus the stage's tilt
};

// Adds readers that fit the function pointer in the case table. The members they read are
// protected in the base, and a derived class may reach them only through its own type, hence the
// casts. They are valid only when the fixture passed in really is a CameraTweenTest, as with *this
// in the tests below.
class CameraTweenTest : public CameraRigTest {
public:
    static float Roll(const CameraRigTest& t) { return static_cast<const CameraTweenTest&>(t).RigRoll(); }
    static float TiltZ(const CameraRigTest& t) { return static_cast<const CameraTweenTest&>(t).VCamTiltZ(); }
    static float Fov(const CameraRigTest& t) {
        return static_cast<const CameraTweenTest&>(t).rig.gameplayVCam->fieldOfView;
    }
};

TEST_F(CameraTweenTest, EachTargetEasesInOverItsOwnTime) {
    // The tilt depends on the stage, which is found only inside the loop, so NaN marks the place
    // until then. It has to be tested with isnan, since NaN is not equal even to itself.
    const float tiltOfStage = std::nanf("");
    const std::vector<TweenCase> cases = {
        {"roll, 1 s", Gimmick::Basic, TapKind::Left, 60, &Roll, 0.0f, 45.0f},
        {"tilt, 0.7 s", Gimmick::Roll, TapKind::Left, 42, &TiltZ, 0.0f, tiltOfStage},
        {"field of view, 0.8 s", Gimmick::Zoom, TapKind::Jump, 48, &Fov, 60.0f, 67.0f},
    };
    for (const TweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int stage = StageWith(c.gimmick);
        Build(stage);
        Frames(90);  // the stage's own pose has eased in
        ASSERT_NEAR(c.read(*this), c.from, 1e-3f);
        const float to = std::isnan(c.to) ? -Tilt(stage) : c.to;
        Tap(c.tap);
        Frames(c.frames / 2);
        // OutQuint is nearly done at half time: 1 - 0.5^5 = 0.96875. A roll to 45 should stand
        // near 43.6 after 30 frames, and a zoom from 60 to 67 near 66.8.
        EXPECT_NEAR(c.read(*this), c.from + (to - c.from) * tween::Evaluate(tween::Ease::OutQuint, 0.5f),
                    0.05f);
        // Subtracting the first half, rather than halving again, makes the two runs add up to the
        // full duration even for an odd frame count.
        Frames(c.frames - c.frames / 2);
        EXPECT_NEAR(c.read(*this), to, 1e-3f);
        for (scene::GameObject* root : std::vector<scene::GameObject*>(scene.RootObjects()))
            if (root != &runnerObject) root->Destroy();
        Frames(1);
    }
}

// With reduced motion the rig keeps the stage's own view: the taps that would roll, tilt or zoom
// move nothing, and turning it off again brings in the pose the taps asked for.
TEST_F(CameraTweenTest, ReducedMotionKeepsTheStagesOwnView) {
    const float tiltOfStage = std::nanf("");
    const std::vector<TweenCase> cases = {
        {"no roll", Gimmick::Basic, TapKind::Left, 60, &Roll, 0.0f, 45.0f},
        {"no tilt", Gimmick::Roll, TapKind::Left, 42, &TiltZ, 0.0f, tiltOfStage},
        {"no zoom", Gimmick::Zoom, TapKind::Jump, 48, &Fov, 60.0f, 67.0f},
    };
    for (const TweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set before Build(), so the stage's opening pose is also made with reduced motion on.
        MotionSetting::SetReduced(true);
        const int stage = StageWith(c.gimmick);
        Build(stage);
        Frames(90);
        ASSERT_NEAR(c.read(*this), c.from, 1e-3f);
        Tap(c.tap);
        // Ninety frames outlast the longest of the three tweens, which takes 60, so an unchanged
        // value means no movement and not a late one.
        Frames(90);
        EXPECT_NEAR(c.read(*this), c.from, 1e-3f);

        // No new tap follows: the target from the earlier tap was kept, and the rig eases to it
        // once motion is allowed again.
        MotionSetting::SetReduced(false);
        Frames(90);
        EXPECT_NEAR(c.read(*this), std::isnan(c.to) ? -Tilt(stage) : c.to, 1e-3f);
        for (scene::GameObject* root : std::vector<scene::GameObject*>(scene.RootObjects()))
            if (root != &runnerObject) root->Destroy();
        Frames(1);
    }
}

TEST_F(CameraTweenTest, TheFirstStageEasesInFromTheScenePose) {
    // The settings are handed over inside Build(), so they must be changed before it.
    settings.gameplayVCamFieldOfView = 30.0f;
    const int stage = StageWith(Gimmick::Basic);
    Build(stage);
    const float fov = TapResponsiveCameraControllerFactory::GetDefaultFOV(stage);
    // Build() has run one of the 48 frames, which brings OutQuint to about a tenth of the way. For
    // a stage at 60 that is near 33, well under the midpoint of 45; a field of view that jumped
    // would fail here.
    EXPECT_LT(rig.gameplayVCam->fieldOfView, 30.0f + (fov - 30.0f) * 0.5f);
    // With the frame run by Build() this makes 48, the whole 0.8 seconds.
    Frames(47);
    EXPECT_NEAR(rig.gameplayVCam->fieldOfView, fov, 1e-3f);
}

TEST_F(CameraTweenTest, ANewTargetMidTweenTurnsBackFromWhereTheRigIs) {
    Build(StageWith(Gimmick::Basic));
    Frames(90);
    Tap(TapKind::Left);
    // Twelve of 60 frames take the ease to 1 - 0.8^5, about 0.67, so the roll is near 30 degrees
    // and clearly between its two ends.
    Frames(12);
    const float midway = RigRoll();
    ASSERT_GT(midway, 5.0f);
    ASSERT_LT(midway, 44.0f);
    Tap(TapKind::Right);
    Frames(1);
    EXPECT_LT(RigRoll(), midway);  // no jump to +45 first: the old tween was killed, not completed
    // The new tween's first frame covers about 8 percent of the way back, roughly 2.4 degrees from
    // 30. A larger drop would mean it did not start from the current roll.
    EXPECT_GT(RigRoll(), midway - 5.0f);
    Frames(59);
    EXPECT_NEAR(RigRoll(), 0.0f, 1e-3f);
}

TEST_F(CameraRigTest, TheRigAndTheBirdEyeCameraFollowTheRunnerUntilItFalls) {
    Build(StageWith(Gimmick::Basic));
    runnerObject.GetTransform().SetPosition({3.0f, 7.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(rig.inGameCamera->GetTransform().Position(), glm::vec3(3.0f, 7.0f, settings.rigHeight));
    // The bird's-eye camera keeps 3 units ahead of the runner in y, so 7 becomes 10.
    EXPECT_EQ(rig.birdEyeCam->GetTransform().Position(), glm::vec3(3.0f, 10.0f, settings.birdEyeHeight));

    // The runner dies before it is moved, so the cameras must stay at the last place they
    // followed, with y at 7 and not 9.
    runner.dead.SetValue(true);
    runnerObject.GetTransform().SetPosition({3.0f, 9.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(rig.inGameCamera->GetTransform().Position(), glm::vec3(3.0f, 7.0f, settings.rigHeight));
    EXPECT_EQ(rig.birdEyeCam->GetTransform().Position(), glm::vec3(3.0f, 10.0f, settings.birdEyeHeight));
}

TEST_F(CameraRigTest, TheBirdEyeSwitchHandsTheViewOverAndBack) {
    Build(StageWith(Gimmick::Basic));
    Frames(90);
    EXPECT_EQ(rig.brain->LiveCamera(), rig.gameplayVCam);

    BirdEyeCam::ToggleBirdEye();
    EXPECT_EQ(rig.birdEyeVCam->priority, 100);
    // The priority changes at once, but the brain picks its live camera during a frame and then
    // blends towards it; after 60 frames the blend is over.
    Frames(1);
    EXPECT_EQ(rig.brain->LiveCamera(), rig.birdEyeVCam);
    EXPECT_TRUE(rig.brain->IsBlending());
    Frames(59);
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_EQ(rig.brain->Output().Position, rig.birdEyeVCam->State().Position);

    BirdEyeCam::ToggleBirdEye();
    EXPECT_EQ(rig.birdEyeVCam->priority, 0);
    Frames(1);
    EXPECT_EQ(rig.brain->LiveCamera(), rig.gameplayVCam);

    // The switch is already off here, and turning it off once more must leave it off rather than
    // toggle it.
    BirdEyeCam::TurnOffBirdEye();
    EXPECT_FALSE(BirdEyeCam::BirdEyeOn().Value());
    EXPECT_EQ(rig.birdEyeVCam->priority, 0);
}

TEST_F(CameraRigTest, TheLevelTargetGroupHoldsBothStartTilesOnceBothAreNamed) {
    scene::Transform& first = scene.CreateObject("Start Tile 1").GetTransform();
    scene::Transform& second = scene.CreateObject("Start Tile 2").GetTransform();
    scene::Transform& third = scene.CreateObject("Start Tile 3").GetTransform();
    Build(StageWith(Gimmick::Basic));
    currentStartTile.SetValue(&first);
    EXPECT_TRUE(rig.levelTargetGroup->Targets().empty());

    nextStartTile.SetValue(&second);
    auto targets = rig.levelTargetGroup->Targets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].Transform, &first);
    EXPECT_EQ(targets[1].Transform, &second);
    EXPECT_EQ(targets[0].Weight, 1.0f);
    EXPECT_EQ(targets[1].Radius, 5.0f);

    // Clearing the next tile must not empty the group: it keeps the last full pair until both
    // tiles are named again.
    nextStartTile.SetValue(nullptr);
    EXPECT_EQ(rig.levelTargetGroup->Targets().size(), 2u);
    EXPECT_EQ(rig.levelTargetGroup->Targets()[1].Transform, &second);

    currentStartTile.SetValue(&second);
    nextStartTile.SetValue(&third);
    targets = rig.levelTargetGroup->Targets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].Transform, &second);
    EXPECT_EQ(targets[1].Transform, &third);
}

TEST_F(CameraRigTest, TheBackgroundCameraTurnsByAShareOfTheMainCamera) {
    Build(StageWith(Gimmick::Basic));
    Tap(TapKind::Left);
    Frames(90);
    const glm::quat main = rig.brain->GetTransform().Rotation();
    const glm::quat expected = glm::slerp(glm::quat(1, 0, 0, 0), main, 0.3f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(BackgroundCamera::Rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(rig.backgroundCamera->GetTransform().Rotation(), expected)), 1.0f, 1e-5f);
    // 0.3 of the main camera's turn away from the identity.
    const float mainAngle = glm::degrees(glm::angle(main));
    // Interpolating from the identity keeps the axis and scales the angle, so a turn of 60 degrees
    // would give 18.
    EXPECT_NEAR(glm::degrees(glm::angle(BackgroundCamera::Rotation())), 0.3f * mainAngle, 0.01f);
}

}  // namespace
}  // namespace brindle
