// How the runner's trigger meets the track: speed limits, edges and the gap at a stage's start
// platform. The runner is a small sensor circle on a dynamic body with gravity off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/physics/world.h"
#include "tests/engine/physics/trigger_log.h"

namespace brindle::physics {
namespace {

using test::RunnerTag;
using test::Seen;
using test::TriggerWorld;

enum class Drive { Teleport, Velocity };

struct SpeedCase {
    Drive drive;
    float speed;  // units per second
    float tileEdge;
    bool detected;
};

// A tile is missed only when one step carries the trigger across it: step length >= tile edge +
// trigger diameter (1.2 units for a 1-unit tile and radius 0.1, i.e. 72 units/s at 60 Hz). The
// runner never exceeds 7.2 units/s, so it is far from that limit.
class RunnerSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(RunnerSpeed, CrossesOneTile) {
    const SpeedCase c = GetParam();
    TriggerWorld t;
    t.AddRunner({-3.0f, 0.0f}, 0.1f);
    t.AddTile({0.0f, 0.0f}, c.tileEdge, 100);
    const float stepLength = c.speed * World::FixedStep;
    glm::vec2 at{-3.0f, 0.0f};
    while (at.x < 3.0f) {
        if (c.drive == Drive::Teleport) {
            at.x += stepLength;
            t.world.SetTransform(t.runnerBody, at, 0.0f);
        } else {
            t.world.SetLinearVelocity(t.runnerBody, {c.speed, 0.0f});
        }
        t.StepAndDeliver();
        if (c.drive == Drive::Velocity) at = t.world.GetPosition(t.runnerBody);
    }
    t.StepAndDeliver();  // velocity-driven contacts are seen one step late
    const std::vector<Seen> seen = t.Take();
    int enters = 0;
    int exits = 0;
    for (const Seen& s : seen) {
        if (s.Self != RunnerTag) continue;
        (s.Phase == TriggerPhase::Enter ? enters : exits) += 1;
    }
    EXPECT_EQ(enters, c.detected ? 1 : 0);
    EXPECT_EQ(exits, enters);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunnerSpeed,
                         ::testing::Values(SpeedCase{Drive::Teleport, 2.7f, 1.0f, true},
                                           SpeedCase{Drive::Teleport, 7.2f, 0.88333f, true},
                                           SpeedCase{Drive::Teleport, 10.0f, 1.0f, true},
                                           SpeedCase{Drive::Teleport, 60.0f, 1.0f, true},
                                           SpeedCase{Drive::Teleport, 120.0f, 1.0f, false},
                                           SpeedCase{Drive::Velocity, 2.7f, 1.0f, true},
                                           SpeedCase{Drive::Velocity, 7.2f, 0.88333f, true},
                                           SpeedCase{Drive::Velocity, 10.0f, 1.0f, true},
                                           SpeedCase{Drive::Velocity, 60.0f, 1.0f, true},
                                           SpeedCase{Drive::Velocity, 120.0f, 1.0f, false}));

// Sensor boxes have no polygon skin, so a tile's contact area ends exactly at its edge; solid boxes
// keep Box2D's 0.01 skin (b2_polygonRadius) and reach that much further.
TEST(RunnerTrigger, SensorTilesEndAtTheirEdge) {
    struct Case {
        bool sensorTile;
        float gap;  // from the tile's edge to the trigger's rim; negative overlaps
        bool touching;
    };
    const std::vector<Case> cases = {
        {true, -0.002f, true},
        {true, 0.002f, false},
        {false, 0.005f, true},
        {false, 0.015f, false},
    };
    for (const Case& c : cases) {
        TriggerWorld t;
        t.AddRunner({5.0f, 0.0f}, 0.1f);
        ColliderDef tile = ColliderDef::Box({0.5f, 0.5f}, c.sensorTile);
        tile.UserData = 100;
        t.world.CreateCollider(t.world.CreateBody({}), tile);
        t.world.SetTransform(t.runnerBody, {0.5f + 0.1f + c.gap, 0.0f}, 0.0f);
        t.StepAndDeliver();
        EXPECT_EQ(!t.Take().empty(), c.touching) << "sensor " << c.sensorTile << ", gap " << c.gap;
    }
}

// Where a stage ends and the next begins the 3 x 3 start platform is laid 1.5 x s' beyond the
// last tile's edge, so with tiles of s' = 1.11167 (the first stages) there are gaps of
// 1.5 x (s' - 1) = 0.1675 units before and after it. A runner overlapping nothing falls, so the
// trigger must be wide enough to bridge them.
TEST(RunnerTrigger, BridgesTheGapsAroundAStartPlatform) {
    struct Case {
        float radius;
        bool bridges;
    };
    const std::vector<Case> cases = {{0.05f, false}, {0.08f, false}, {0.09f, true}, {0.1f, true}};
    constexpr float S = 1.11167f;
    const float platform = 0.5f * S + 1.5f * S;
    const float nextTile = platform + 2.0f * S;
    for (const Case& c : cases) {
        TriggerWorld t;
        t.AddRunner({0.0f, 0.0f}, c.radius);
        t.AddTile({0.0f, 0.0f}, S, 100);
        t.AddTile({platform, 0.0f}, 3.0f, 101);
        t.AddTile({nextTile, 0.0f}, S, 102);
        std::set<std::uint64_t> overlapped;
        int framesOverNothing = 0;
        bool started = false;
        while (t.world.GetPosition(t.runnerBody).x < nextTile) {
            // Crawl, so that no stretch of the way falls between two steps.
            t.world.SetLinearVelocity(t.runnerBody, {0.3f, 0.0f});
            t.StepAndDeliver();
            for (const Seen& s : t.Take()) {
                if (s.Self != RunnerTag) continue;
                if (s.Phase == TriggerPhase::Enter) {
                    overlapped.insert(s.Other);
                } else {
                    overlapped.erase(s.Other);
                }
            }
            started = started || !overlapped.empty();
            if (started && overlapped.empty()) ++framesOverNothing;
        }
        EXPECT_TRUE(overlapped.contains(102));
        EXPECT_EQ(framesOverNothing == 0, c.bridges)
            << "radius " << c.radius << ": " << framesOverNothing << " frames over nothing";
    }
}

}  // namespace
}  // namespace brindle::physics
