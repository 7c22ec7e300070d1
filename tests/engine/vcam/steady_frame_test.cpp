// The brain runs every frame of play: this binary counts every allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/scene/transform.h"
#include "engine/vcam/target_group.h"
#include "tests/engine/vcam/vcam_fixture.h"

// GCC pairs the inlined malloc/free of the replacements below with new/delete and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace brindle::vcam {
namespace {

class SteadyFrame : public testing::VcamFixture {};

TEST_F(SteadyFrame, FollowingFramingAndBlendingAllocateNothing) {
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
    Frames(2);

    const long before = g_allocations.load();
    for (int i = 0; i < 600; ++i) {
        runner.SetPosition({0.0f, 0.05f * static_cast<float>(i), 0.0f});
        if (i % 100 == 50) overview.priority = overview.priority == 0 ? 20 : 0;
        if (i % 150 == 75) group.SetTargets(targets);
        Frames(1);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_NE(brain.LiveCamera(), nullptr);
}

}  // namespace
}  // namespace brindle::vcam
