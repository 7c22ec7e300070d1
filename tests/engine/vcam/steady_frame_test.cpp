// The brain runs every frame of play: its frames are counted for allocations.
#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/vcam/target_group.h"
#include "tests/engine/vcam/vcam_fixture.h"
#include "tests/support/allocation_counter.h"

namespace brindle::vcam {
namespace {

class SteadyFrame : public testing::VcamFixture {};

TEST_F(SteadyFrame, FollowingFramingAndBlendingAllocateNothing) {
    // The runner and the two tiles feed different paths: Play follows and looks at the runner,
    // while Overview fits its field of view around the group of tiles.
    scene::Transform& runner = scene.CreateObject("Runner").GetTransform();
    scene::Transform& tileA = scene.CreateObject("Tile A").GetTransform();
    scene::Transform& tileB = scene.CreateObject("Tile B").GetTransform();
    tileB.SetPosition({0, 40, 0});
    auto& group = scene.CreateObject("Group").AddComponent<TargetGroup>();
    const TargetGroup::Target targets[] = {{&tileA, 1, 5}, {&tileB, 1, 5}};
    group.SetTargets(targets);

    VirtualCamera& play = AddCamera("Play", 10, {0, 0, 0});
    play.follow = &runner;
    play.followOffset = {0, -10, -20};
    play.lookAt = &runner;
    VirtualCamera& overview = AddCamera("Overview", 0, {0, 0, -60});
    overview.targetGroup = &group;
    overview.framing = GroupFraming::FieldOfView;
    CameraBrain& brain = AddBrain(0.5f, tween::Ease::InOutCubic);
    // Two frames run before counting starts, so that what is allocated on first use is not held
    // against the steady frames.
    Frames(2);

    test_support::CountAllocations counter;
    for (int i = 0; i < 600; ++i) {
        runner.SetPosition({0.0f, 0.05f * static_cast<float>(i), 0.0f});
        // Overview takes over at i = 50, hands back at 150 and so on. Each switch starts a 30
        // frame blend, so the loop covers blending frames as well as settled ones.
        if (i % 100 == 50) overview.priority = overview.priority == 0 ? 20 : 0;
        // Setting the same number of targets again, at i = 75, 225, 375 and 525, must not allocate
        // either.
        if (i % 150 == 75) group.SetTargets(targets);
        Frames(1);
    }
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
    EXPECT_NE(brain.LiveCamera(), nullptr);
}

}  // namespace
}  // namespace brindle::vcam
