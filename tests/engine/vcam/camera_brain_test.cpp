/*
 * Steps a CameraBrain frame by frame and checks which VirtualCamera it makes live and which pose
 * and field of view it puts out. The usual path is to add cameras and then a brain, run one frame
 * so that a first camera is live, change a priority, an enabled flag or a camera's lifetime, and
 * run on. Blend times are chosen so that frame counts give plain fractions: 30 frames are half of
 * a 1 s blend. Tests that loop over cases build a new scene manager for each case on the fixture's
 * loop, so cameras of one case cannot compete in the next.
 */
#include "engine/vcam/camera_brain.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/vcam/virtual_camera.h"
#include "tests/engine/vcam/vcam_fixture.h"

namespace brindle::vcam {
namespace {

using testing::AngleBetween;
using testing::VcamFixture;

class CameraBrainTest : public VcamFixture {};

struct PriorityCase {
    const char* name;
    std::array<int, 3> priorities;  // cameras enabled in order 0, 1, 2
    // Holds indices into priorities, as enabledAgain does.
    std::vector<int> disabled;
    std::vector<int> enabledAgain;  // disabled, then enabled again after the others
    int expected;                   // -1: none
};

TEST_F(CameraBrainTest, PicksTheHighestPriorityAndTheLatestEnabledOnATie) {
    const std::vector<PriorityCase> cases = {
        {"highest wins", {10, 20, 5}, {}, {}, 1},
        {"tie goes to the later one", {10, 10, 5}, {}, {}, 1},
        {"enabling again makes a camera the latest", {10, 10, 10}, {}, {0}, 0},
        {"a disabled camera never wins", {10, 30, 20}, {1}, {}, 2},
        {"none enabled", {10, 30, 20}, {0, 1, 2}, {}, -1},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene::SceneManager manager;
        rx::Lifetime attached = manager.AttachTo(loop);
        scene::Scene& s = manager.CreateScene("Priorities");
        std::array<VirtualCamera*, 3> cameras{};
        for (int i = 0; i < 3; ++i) {
            cameras[i] = &s.CreateObject("Camera").AddComponent<VirtualCamera>();
            cameras[i]->priority = c.priorities[i];
        }
        // Cameras are enabled as they are created, so without this step camera 2 is the latest.
        // With priorities {10, 10, 10} and enabledAgain {0}, switching camera 0 off and on makes
        // it the latest, and it wins the tie.
        for (int i : c.disabled) cameras[i]->SetEnabled(false);
        for (int i : c.enabledAgain) {
            cameras[i]->SetEnabled(false);
            cameras[i]->SetEnabled(true);
        }
        auto& brain = s.CreateObject("Main Camera").AddComponent<CameraBrain>();
        // This brain is not made by AddBrain, so it has to be given the loop's clock here.
        brain.clock = &loop.GetClock();
        brain.blendTime = 0.0f;
        Frames(1);
        // The -1 of the "none enabled" case must not reach the array as an index, so it becomes a
        // null pointer first.
        EXPECT_EQ(brain.LiveCamera(), c.expected < 0 ? nullptr : cameras[c.expected]);
    }
}

TEST_F(CameraBrainTest, IgnoresCamerasOfAnotherSceneManager) {
    VirtualCamera& own = AddCamera("Own", 1, {0, 0, 0});
    scene::SceneManager other;
    VirtualCamera& foreign = other.CreateScene("Other").CreateObject("Foreign").AddComponent<VirtualCamera>();
    // On priority alone the foreign camera would win, 100 against 1, so seeing own live shows that
    // the brain keeps to its own scene manager.
    foreign.priority = 100;
    CameraBrain& brain = AddBrain(0.0f);
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &own);
}

TEST_F(CameraBrainTest, BlendsPositionRotationAndFieldOfViewWithTheEase) {
    for (tween::Ease ease : {tween::Ease::Linear, tween::Ease::OutQuint, tween::Ease::InOutCubic}) {
        SCOPED_TRACE(tween::EaseName(ease));
        scene::SceneManager manager;
        rx::Lifetime attached = manager.AttachTo(loop);
        scene::Scene& s = manager.CreateScene("Blend");
        auto& from = s.CreateObject("From").AddComponent<VirtualCamera>();
        from.fieldOfView = 40.0f;
        auto& to = s.CreateObject("To").AddComponent<VirtualCamera>();
        // The other camera keeps its default priority, which has to be above 0 for the ASSERT
        // below: a tie would go to this one, the later of the two.
        to.priority = 0;
        to.fieldOfView = 80.0f;
        to.GetTransform().SetPosition({10.0f, 0.0f, -4.0f});
        to.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
        auto& brain = s.CreateObject("Main Camera").AddComponent<CameraBrain>();
        brain.clock = &loop.GetClock();
        brain.blendTime = 0.5f;
        brain.blendEase = ease;
        Frames(1);
        ASSERT_EQ(brain.LiveCamera(), &from);

        to.priority = 50;
        Frames(15);  // half of 0.5 s
        // Linear gives e = 0.5 here, so x is 5, z is -2, the field of view is 60 and the turn is
        // 45 degrees. OutQuint is already at 1 - 0.5^5 = 0.96875, which puts x at 9.6875, so a
        // brain that ignored blendEase would fail.
        const float e = tween::Evaluate(ease, 0.5f);
        EXPECT_TRUE(brain.IsBlending());
        EXPECT_NEAR(brain.Output().Position.x, 10.0f * e, 1e-3f);
        EXPECT_NEAR(brain.Output().Position.z, -4.0f * e, 1e-3f);
        EXPECT_NEAR(brain.FieldOfView(), 40.0f + 40.0f * e, 1e-3f);
        EXPECT_NEAR(AngleBetween(brain.Output().Rotation, glm::quat(1, 0, 0, 0)), 90.0f * e, 0.05f);
        // The blended pose must also reach the transform of the brain's own object, not just
        // Output.
        EXPECT_NEAR(brain.GetTransform().Position().x, brain.Output().Position.x, 1e-5f);

        // These complete the 30 frames of the 0.5 s blend, after which the output has to rest on
        // the new camera.
        Frames(15);
        EXPECT_FALSE(brain.IsBlending());
        EXPECT_NEAR(brain.Output().Position.x, 10.0f, 1e-5f);
        EXPECT_NEAR(brain.FieldOfView(), 80.0f, 1e-5f);
        EXPECT_NEAR(AngleBetween(brain.GetTransform().Rotation(), to.GetTransform().Rotation()), 0.0f, 0.05f);
    }
}

TEST_F(CameraBrainTest, CutsToTheFirstCameraAndWhenTheBlendTimeIsZero) {
    VirtualCamera& a = AddCamera("A", 10, {1, 2, 3}, {0, 0, 0}, 50.0f);
    VirtualCamera& b = AddCamera("B", 0, {-5, 0, 0}, {0, 0, 0}, 70.0f);
    CameraBrain& brain = AddBrain(0.0f);
    Frames(1);
    EXPECT_FALSE(brain.IsBlending());
    // Exact equality is right after a cut, because the camera's values are taken over with no
    // interpolation to round them.
    EXPECT_EQ(brain.Output().Position, a.GetTransform().Position());
    EXPECT_EQ(brain.FieldOfView(), 50.0f);

    b.priority = 20;
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &b);
    EXPECT_EQ(brain.Output().Position, b.GetTransform().Position());
    EXPECT_EQ(brain.FieldOfView(), 70.0f);
}

TEST_F(CameraBrainTest, SwitchingBackMidBlendStartsFromWhatIsOnScreen) {
    VirtualCamera& a = AddCamera("A", 10, {0, 0, 0});
    VirtualCamera& b = AddCamera("B", 0, {12, 0, 0});
    CameraBrain& brain = AddBrain(1.0f);
    Frames(1);
    b.priority = 20;
    // Half of the 60 frame linear blend, so the view is at x = 6 on the way to 12.
    Frames(30);
    const float onScreen = brain.Output().Position.x;
    ASSERT_NEAR(onScreen, 6.0f, 1e-3f);

    b.priority = 0;
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &a);
    // One frame of a 1 s linear blend back from x = 6: no jump to either end.
    EXPECT_NEAR(brain.Output().Position.x, onScreen * (1.0f - 1.0f / 60.0f), 1e-3f);
    // With the frame above this makes 60, so the way back takes the whole blend time although it
    // began half way.
    Frames(59);
    EXPECT_NEAR(brain.Output().Position.x, 0.0f, 1e-4f);
    EXPECT_FALSE(brain.IsBlending());
}

TEST_F(CameraBrainTest, TheCameraBlendedFromIsFollowedWhileItMoves) {
    VirtualCamera& a = AddCamera("A", 10, {0, 0, 0});
    VirtualCamera& b = AddCamera("B", 20, {10, 0, 0});
    // Switched off before the first frame so that A becomes live in spite of B's higher priority;
    // enabling B later is what starts the blend.
    b.SetEnabled(false);
    CameraBrain& brain = AddBrain(1.0f);
    Frames(1);
    b.SetEnabled(true);
    Frames(30);
    // A moves after the blend has begun. With t = 31/60 the expected y is about 3.87; a start pose
    // frozen at the switch would leave y at 0.
    a.GetTransform().SetPosition({0.0f, 8.0f, 0.0f});
    Frames(1);
    // Half way (31 frames of 60) between A's new place and B.
    const float t = 31.0f / 60.0f;
    EXPECT_NEAR(brain.Output().Position.y, 8.0f * (1.0f - t), 1e-3f);
    EXPECT_NEAR(brain.Output().Position.x, 10.0f * t, 1e-3f);
}

TEST_F(CameraBrainTest, ADestroyedLiveCameraIsDroppedWithoutBeingRead) {
    VirtualCamera& a = AddCamera("A", 10, {0, 0, 0});
    VirtualCamera& b = AddCamera("B", 0, {10, 0, 0});
    CameraBrain& brain = AddBrain(1.0f);
    Frames(1);
    b.priority = 20;
    Frames(10);
    b.Object().Destroy();
    Frames(1);  // destroyed at the end of this frame
    // The first frame that begins with B gone, so the brain has to choose again here.
    Frames(1);
    EXPECT_EQ(brain.LiveCamera(), &a);
    // Long enough for a full 1 s blend back to A.
    Frames(60);
    EXPECT_NEAR(brain.Output().Position.x, 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, HoldsTheLastPoseWhenNoCameraIsEnabled) {
    VirtualCamera& a = AddCamera("A", 10, {3, 4, 5});
    CameraBrain& brain = AddBrain(0.5f);
    Frames(1);
    a.SetEnabled(false);
    Frames(5);
    // There is no live camera any more, yet the transform must still hold the pose taken from A
    // five frames earlier.
    EXPECT_EQ(brain.LiveCamera(), nullptr);
    EXPECT_EQ(brain.GetTransform().Position(), glm::vec3(3, 4, 5));
}

}  // namespace
}  // namespace brindle::vcam
