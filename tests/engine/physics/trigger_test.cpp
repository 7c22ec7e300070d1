#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/world.h"
#include "tests/engine/physics/trigger_log.h"
#include "tests/support/allocation_counter.h"

namespace brindle::physics {
namespace {

using test::Enter;
using test::Exit;
using test::RunnerTag;
using test::Seen;
using test::TriggerWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint64_t TileA = 100;
constexpr std::uint64_t TileB = 101;

TEST(Triggers, RunnerCrossingTwoTilesGetsEachEnterAndExitOncePerSide) {
    TriggerWorld t;
    t.AddRunner({-2.0f, 0.0f});
    t.AddTile({0.0f, 0.0f}, 1.0f, TileA);
    t.AddTile({1.0f, 0.0f}, 1.0f, TileB);
    for (int frame = 0; frame < 120; ++frame) {
        t.world.SetLinearVelocity(t.runnerBody, {3.0f, 0.0f});
        t.StepAndDeliver();
    }
    EXPECT_THAT(t.Take(),
                ElementsAre(Enter(RunnerTag, TileA), Enter(TileA, RunnerTag), Enter(RunnerTag, TileB),
                            Enter(TileB, RunnerTag), Exit(RunnerTag, TileA), Exit(TileA, RunnerTag),
                            Exit(RunnerTag, TileB), Exit(TileB, RunnerTag)));
}

TEST(Triggers, EventsOfOneStepComeInColliderOrder) {
    TriggerWorld t;
    // Tiles created first, so each pair's lower collider is the tile.
    t.AddTile({0.0f, 0.0f}, 1.0f, 102);
    t.AddTile({0.0f, 0.0f}, 1.0f, 100);
    t.AddTile({0.0f, 0.0f}, 1.0f, 101);
    t.AddRunner({5.0f, 0.0f});
    t.world.SetTransform(t.runnerBody, {0.0f, 0.0f}, 0.0f);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Enter(102, RunnerTag), Enter(RunnerTag, 102), Enter(100, RunnerTag),
                                      Enter(RunnerTag, 100), Enter(101, RunnerTag), Enter(RunnerTag, 101)));
}

// Switching a collider off while it touches: the other side hears an exit, the switched-off side
// hears nothing more; switched on again while still overlapping, both sides enter afresh.
enum class Removal { DisableCollider, DisableBody, DestroyCollider, DestroyBody };

struct RemovalCase {
    Removal removal;
    bool removeRunner;  // otherwise the tile is removed
};

class RemovalWhileTouching : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalWhileTouching, OnlyTheOtherSideGetsTheExit) {
    const RemovalCase c = GetParam();
    TriggerWorld t;
    t.AddRunner({0.0f, 0.0f});
    const ColliderId tile = t.AddTile({0.0f, 0.0f}, 1.0f, TileA);
    t.StepAndDeliver();
    ASSERT_THAT(t.Take(), ElementsAre(Enter(RunnerTag, TileA), Enter(TileA, RunnerTag)));

    const ColliderId target = c.removeRunner ? t.runner : tile;
    const BodyId targetBody = t.world.GetBody(target);
    const std::uint64_t other = c.removeRunner ? TileA : RunnerTag;
    const std::uint64_t removed = c.removeRunner ? RunnerTag : TileA;
    switch (c.removal) {
        case Removal::DisableCollider:
            t.world.SetEnabled(target, false);
            break;
        case Removal::DisableBody:
            t.world.SetEnabled(targetBody, false);
            break;
        case Removal::DestroyCollider:
            t.world.DestroyCollider(target);
            break;
        case Removal::DestroyBody:
            t.world.DestroyBody(targetBody);
            break;
    }
    t.StepAndDeliver();
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Exit(other, removed)));

    if (c.removal == Removal::DisableCollider) t.world.SetEnabled(target, true);
    if (c.removal == Removal::DisableBody) t.world.SetEnabled(targetBody, true);
    if (c.removal == Removal::DisableCollider || c.removal == Removal::DisableBody) {
        t.StepAndDeliver();
        EXPECT_THAT(t.Take(), ElementsAre(Enter(RunnerTag, TileA), Enter(TileA, RunnerTag)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllRemovals, RemovalWhileTouching,
    ::testing::Values(RemovalCase{Removal::DisableCollider, false},
                      RemovalCase{Removal::DisableCollider, true}, RemovalCase{Removal::DisableBody, false},
                      RemovalCase{Removal::DisableBody, true}, RemovalCase{Removal::DestroyCollider, false},
                      RemovalCase{Removal::DestroyCollider, true}, RemovalCase{Removal::DestroyBody, false},
                      RemovalCase{Removal::DestroyBody, true}));

TEST(Triggers, ColliderCreatedDisabledStaysSilentUntilEnabled) {
    TriggerWorld t;
    t.AddRunner({0.0f, 0.0f});
    ColliderDef def = ColliderDef::Box({0.5f, 0.5f}, true);
    def.UserData = TileA;
    def.Enabled = false;
    const ColliderId tile = t.world.CreateCollider(t.world.CreateBody({}), def);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), IsEmpty());
    t.world.SetEnabled(tile, true);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Enter(RunnerTag, TileA), Enter(TileA, RunnerTag)));
}

// A collected star switches itself off from inside the runner's enter callback (the usual pool
// return): the star must not hear its own pending enter, and the runner gets its exit next time.
TEST(Triggers, CollectorMayRemoveWhatItTouchedFromTheCallback) {
    for (const bool destroy : {false, true}) {
        TriggerWorld t;
        t.AddRunner({0.0f, 0.0f});
        const ColliderId star = t.AddTile({0.0f, 0.0f}, 0.5f, TileA);
        const ColliderId tile = t.AddTile({0.0f, 0.0f}, 1.0f, TileB);
        std::vector<Seen> seen;
        auto collect = [&](const TriggerEvent& e) {
            seen.push_back({e.Phase, e.SelfUserData, e.OtherUserData});
            if (e.Self == t.runner && e.Other == star && e.Phase == TriggerPhase::Enter) {
                if (destroy) {
                    t.world.DestroyBody(t.world.GetBody(star));
                } else {
                    t.world.SetEnabled(star, false);
                }
            }
        };
        t.world.Step();
        t.world.DeliverTriggers(collect);
        EXPECT_THAT(seen,
                    ElementsAre(Enter(RunnerTag, TileA), Enter(RunnerTag, TileB), Enter(TileB, RunnerTag)))
            << "destroy " << destroy;
        seen.clear();
        t.world.Step();
        t.world.DeliverTriggers(collect);
        EXPECT_THAT(seen, ElementsAre(Exit(RunnerTag, TileA))) << "destroy " << destroy;
        EXPECT_TRUE(t.world.IsAlive(tile));
    }
}

TEST(Triggers, StepAndDeliveryFromInsideACallbackAreRefused) {
    std::vector<std::string> lines;
    core::SetLogSink([&](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    TriggerWorld t;
    t.AddRunner({0.0f, 0.0f});
    t.AddTile({0.0f, 0.0f}, 1.0f, TileA);
    t.world.Step();
    int calls = 0;
    t.world.DeliverTriggers([&](const TriggerEvent&) {
        ++calls;
        t.world.SetTransform(t.runnerBody, {10.0f, 0.0f}, 0.0f);
        t.world.Step();
        t.world.DeliverTriggers([&](const TriggerEvent&) { ++calls; });
    });
    core::SetLogSink({});
    EXPECT_EQ(calls, 2);  // the two enter sides, nothing from the refused nested calls
    EXPECT_EQ(lines.size(), 4u);
    // The move inside the callback was honoured; the exit comes with the next step.
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Exit(RunnerTag, TileA), Exit(TileA, RunnerTag)));
}

// Pooled tiles keep their collider and change its size when they are linked to a new tile
// (3 x 3 for a start tile, 1 x 1 otherwise).
TEST(Triggers, ResizingAColliderInPlaceKeepsOrEndsItsContacts) {
    TriggerWorld t;
    t.AddRunner({1.2f, 0.0f});
    const ColliderId tile = t.AddTile({0.0f, 0.0f}, 1.0f, TileA);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), IsEmpty());
    t.world.SetBox(tile, {1.5f, 1.5f}, {}, 0.0f);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Enter(RunnerTag, TileA), Enter(TileA, RunnerTag)));
    t.world.SetBox(tile, {1.4f, 1.4f}, {}, 0.0f);  // still overlapping: nothing new
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), IsEmpty());
    t.world.SetBox(tile, {0.5f, 0.5f}, {}, 0.0f);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Exit(RunnerTag, TileA), Exit(TileA, RunnerTag)));
}

// A pooled tile returns to its pool (disabled), is moved to its new place and enabled there.
TEST(Triggers, PooledTileMovedWhileDisabledEntersAtItsNewPlace) {
    TriggerWorld t;
    t.AddRunner({5.0f, 0.0f});
    const ColliderId tile = t.AddTile({0.0f, 0.0f}, 1.0f, TileA);
    const BodyId tileBody = t.world.GetBody(tile);
    t.world.SetEnabled(tileBody, false);
    t.world.SetTransform(tileBody, {5.0f, 0.0f}, 0.0f);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), IsEmpty());
    t.world.SetEnabled(tileBody, true);
    t.StepAndDeliver();
    EXPECT_THAT(t.Take(), ElementsAre(Enter(RunnerTag, TileA), Enter(TileA, RunnerTag)));
}

// The run's steady state: the runner crosses a long track and tiles are recycled ahead of it.
TEST(Triggers, SteadyPlayDoesNotAllocate) {
    TriggerWorld t;
    t.AddRunner({0.0f, 0.0f});
    constexpr int TrackLength = 32;
    std::vector<ColliderId> tiles;
    for (int i = 0; i < TrackLength; ++i) {
        tiles.push_back(t.AddTile({static_cast<float>(i), 0.0f}, 1.0f, static_cast<std::uint64_t>(i)));
    }
    std::size_t events = 0;
    auto lap = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            t.world.SetLinearVelocity(t.runnerBody, {7.2f, 0.0f});
            t.world.Step();
            t.world.DeliverTriggers([&](const TriggerEvent& e) {
                ++events;
                // Recycle the tile the runner left: off, to the front of the track, on again.
                if (e.Phase == TriggerPhase::Exit && e.Self == t.runner) {
                    const BodyId body = t.world.GetBody(e.Other);
                    const glm::vec2 at = t.world.GetPosition(body);
                    t.world.SetEnabled(body, false);
                    t.world.SetTransform(body, {at.x + static_cast<float>(TrackLength), at.y}, 0.0f);
                    t.world.SetEnabled(body, true);
                }
            });
        }
    };
    lap(600);  // warm-up: queues and Box2D's pools reach their working size
    const std::size_t warmEvents = events;
    test_support::CountAllocations scope;
    lap(600);
    EXPECT_EQ(scope.Count(), 0u) << scope.FirstAllocation();
    EXPECT_GT(events - warmEvents, 200u);
}

}  // namespace
}  // namespace brindle::physics
