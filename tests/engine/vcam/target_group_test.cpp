/*
 * Checks the centre and radius that a TargetGroup works out from its targets, and how a
 * VirtualCamera turns a group, a followed transform or a look-at transform into a pose. Camera
 * results are read straight from State, with no brain involved. Groups and cameras refer to
 * transforms that the scene owns, so frames are run where a destroyed object has to disappear from
 * them.
 */
#include "engine/vcam/target_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/vcam/virtual_camera.h"
#include "tests/engine/vcam/vcam_fixture.h"

namespace brindle::vcam {
namespace {

using testing::AngleBetween;
using testing::VcamFixture;

class TargetGroupTest : public VcamFixture {
protected:
    // The base fixture is built first, so its scene already exists when this initializer runs.
    TargetGroup& group = scene.CreateObject("Group").AddComponent<TargetGroup>();

    // Points stay in the scene from one case to the next; a point counts for the group once it is
    // passed to SetTargets.
    scene::Transform& Point(const glm::vec3& position) {
        scene::Transform& t = scene.CreateObject("Point").GetTransform();
        t.SetPosition(position);
        return t;
    }
};

struct Member {
    glm::vec3 position;
    float weight;
    float radius;
};

struct BoundsCase {
    const char* name;
    std::vector<Member> members;
    glm::vec3 centre;
    float radius;
};

TEST_F(TargetGroupTest, BoundingCentreAndRadius) {
    // Away from the origin, so that the empty case, which expects the group's own place, cannot be
    // met by a plain zero vector.
    group.GetTransform().SetPosition({7.0f, 7.0f, 0.0f});
    // The centre is the weighted mean of the positions, and the radius reaches the farthest edge
    // of a target. For weights 3 and 1 at x = 0 and 8 the centre is 8 / 4 = 2 and the far target
    // is 6 away. For radii 1 and 10 at y = 0 and 4 the centre is 2, and the reaches are 2 + 1 = 3
    // and 2 + 10 = 12, so 12 wins.
    const std::vector<BoundsCase> cases = {
        {"two equal targets", {{{-10, 0, 0}, 1, 5}, {{10, 0, 0}, 1, 5}}, {0, 0, 0}, 15.0f},
        {"the heavier target pulls the centre", {{{0, 0, 0}, 3, 0}, {{8, 0, 0}, 1, 0}}, {2, 0, 0}, 6.0f},
        {"the larger target sets the radius", {{{0, 0, 0}, 1, 1}, {{0, 4, 0}, 1, 10}}, {0, 2, 0}, 12.0f},
        {"weight 0 is not framed", {{{0, 0, 0}, 1, 1}, {{100, 0, 0}, 0, 1}}, {0, 0, 0}, 1.0f},
        {"empty: the group's own place", {}, {7, 7, 0}, 0.0f},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TargetGroup::Target> targets;
        for (const Member& m : c.members) targets.push_back({&Point(m.position), m.weight, m.radius});
        // Replaces the targets of the case before, which lets one group serve the whole table.
        group.SetTargets(targets);
        EXPECT_EQ(group.IsEmpty(), c.members.empty());
        EXPECT_NEAR(glm::length(group.Centre() - c.centre), 0.0f, 1e-5f);
        EXPECT_NEAR(group.Radius(), c.radius, 1e-5f);
    }
}

TEST_F(TargetGroupTest, ADestroyedTargetDropsOut) {
    scene::Transform& stays = Point({0, 0, 0});
    scene::Transform& goes = Point({50, 0, 0});
    const TargetGroup::Target targets[] = {{&stays, 1, 2}, {&goes, 1, 2}};
    group.SetTargets(targets);
    goes.Object().Destroy();
    // Destroy takes effect at the end of a frame, so one has to pass before the list is read.
    Frames(1);
    ASSERT_EQ(group.Targets().size(), 1u);
    EXPECT_EQ(group.Targets()[0].Transform, &stays);
    // With both targets the centre would be at x = 25 and the radius 27; alone, the remaining
    // target gives its own 2.
    EXPECT_NEAR(group.Radius(), 2.0f, 1e-6f);
}

// Two tiles 20 apart with radius 5: a bounding sphere of 15, which a 60 degree view holds exactly
// from 30 away.
TEST_F(TargetGroupTest, ACameraFramesTheGroupByDistanceOrByFieldOfView) {
    const TargetGroup::Target targets[] = {{&Point({-10, 0, 0}), 1, 5}, {&Point({10, 0, 0}), 1, 5}};
    group.SetTargets(targets);

    // Starts off the group's axis and too far away, so the pose must be corrected sideways as well
    // as in depth: 15 / sin(30 degrees) = 30.
    VirtualCamera& byDistance = AddCamera("Distance", 1, {3, 3, -100}, {0, 0, 0}, 60.0f);
    byDistance.targetGroup = &group;
    byDistance.framing = GroupFraming::Distance;
    byDistance.groupFill = 1.0f;
    const CameraPose slid = byDistance.State();
    EXPECT_NEAR(glm::length(slid.Position - glm::vec3(0, 0, -30)), 0.0f, 1e-3f);
    EXPECT_NEAR(slid.FieldOfView, 60.0f, 1e-6f);

    // Turned 40 degrees away and zoomed to 10, so both the rotation and the field of view have to
    // be replaced, while the position stays 30 away.
    VirtualCamera& byFov = AddCamera("Fov", 1, {0, 0, -30}, {0, 40, 0}, 10.0f);
    byFov.targetGroup = &group;
    byFov.framing = GroupFraming::FieldOfView;
    byFov.groupFill = 1.0f;
    CameraPose zoomed = byFov.State();
    EXPECT_NEAR(zoomed.FieldOfView, 60.0f, 1e-3f);
    EXPECT_NEAR(glm::length(zoomed.Rotation * glm::vec3(0, 0, 1) - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    // A smaller share of the view leaves a margin around the group.
    byFov.groupFill = 0.5f;
    // The fitted 60 degrees divided by the fill of 0.5.
    EXPECT_NEAR(byFov.State().FieldOfView, 120.0f, 1e-3f);
    // Standing inside the group: the widest view allowed.
    byFov.groupFill = 1.0f;
    // Only 5 from the centre of a sphere of radius 15, where no angle can hold the whole group.
    byFov.GetTransform().SetPosition({0, 0, -5});
    EXPECT_EQ(byFov.State().FieldOfView, byFov.maxFieldOfView);
}

TEST_F(TargetGroupTest, FollowOffsetAndLookAt) {
    scene::Transform& runner = Point({4, 6, 0});
    VirtualCamera& camera = AddCamera("Follow", 1, {0, 0, 0});
    camera.follow = &runner;
    camera.followOffset = {0, -10, -10};
    camera.lookAt = &runner;
    // The position is the runner's plus the offset, (4, 6, 0) + (0, -10, -10) = (4, -4, -10). From
    // there the runner lies along (0, 10, 10), the forward direction expected below.
    const CameraPose pose = camera.State();
    EXPECT_NEAR(glm::length(pose.Position - glm::vec3(4, -4, -10)), 0.0f, 1e-5f);
    const glm::vec3 forward = pose.Rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(forward - glm::normalize(glm::vec3(0, 10, 10))), 0.0f, 1e-5f);
    // Looking up the track, so the view's up is +y tipped towards the camera.
    EXPECT_GT((pose.Rotation * glm::vec3(0, 1, 0)).y, 0.0f);
    // The right vector stays on +x, so the view has no roll.
    EXPECT_NEAR((pose.Rotation * glm::vec3(1, 0, 0)).x, 1.0f, 1e-5f);

    runner.Object().Destroy();
    Frames(1);
    EXPECT_EQ(camera.follow, nullptr);
    EXPECT_EQ(camera.lookAt, nullptr);
    // With nothing left to look at, the pose falls back to the rotation of the camera's own
    // transform.
    EXPECT_NEAR(AngleBetween(camera.State().Rotation, camera.GetTransform().Rotation()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace brindle::vcam
