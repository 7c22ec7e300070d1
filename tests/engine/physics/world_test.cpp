/*
 * Drives the world through its public calls and checks the handles, positions, log lines and
 * trigger events that come back. The early tests deal with refusal: a bad argument or an outdated
 * handle leaves the world as it was and writes one log line, which LogCapture collects. The middle
 * ones check which pairings give trigger events and where static colliders lie, and the last ones
 * run longer scenes to compare two runs and to balance enters against exits. Event tests mostly go
 * through TriggerWorld: set up, step and deliver, then take the log.
 */
#include "engine/physics/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/physics/trigger_log.h"

namespace brindle::physics {
namespace {

using test::Enter;
using test::Exit;
using test::RunnerTag;
using test::Seen;
using test::TriggerWorld;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor must unset it before lines goes away. There is one sink for all: a second capture
// made while this one lives would replace it and, on leaving, clear it.
class LogCapture {
public:
    LogCapture() {
        core::SetLogSink([this](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { core::SetLogSink({}); }
    std::vector<std::string> lines;
};

TEST(PhysicsWorld, StaleHandlesNeverReachAReusedSlot) {
    LogCapture log;
    World world;
    const BodyId first = world.CreateBody({});
    const ColliderId firstCollider = world.CreateCollider(first, ColliderDef::Box({0.5f, 0.5f}));
    world.DestroyBody(first);
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_FALSE(world.IsAlive(firstCollider));

    BodyDef def;
    def.Position = {3.0f, 4.0f};
    const BodyId second = world.CreateBody(def);
    ColliderDef colliderDef = ColliderDef::Box({0.5f, 0.5f});
    colliderDef.UserData = 42;
    const ColliderId secondCollider = world.CreateCollider(second, colliderDef);
    // If the slots were not reused, the old handles could not hit the new objects and the checks
    // below would prove nothing, so the test stops here.
    ASSERT_EQ(second.Index, first.Index);  // the slot is reused...
    ASSERT_EQ(secondCollider.Index, firstCollider.Index);

    world.SetTransform(first, {9.0f, 9.0f}, 0.0f);  // ...but the old handles do not reach it
    world.SetEnabled(firstCollider, false);
    world.SetUserData(firstCollider, 7);
    world.DestroyCollider(firstCollider);
    EXPECT_EQ(world.GetPosition(second), glm::vec2(3.0f, 4.0f));
    EXPECT_TRUE(world.IsEnabled(secondCollider));
    EXPECT_EQ(world.GetUserData(secondCollider), 42u);
    EXPECT_TRUE(world.IsAlive(secondCollider));
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(world.ColliderCount(), 1u);
    // One line for each of the four calls through old handles; the IsAlive queries on dead handles
    // add none. A wrong count ends the test before lines[0] is read.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_THAT(log.lines[0], HasSubstr("World::SetTransform(): stale or unknown body handle"));
}

TEST(PhysicsWorld, RejectsShapesAndMotionThatBox2DCannotTake) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        ColliderDef def;
    };
    // The size is valid here, so only a check of the offset can refuse this shape.
    ColliderDef badOffset = ColliderDef::Circle(0.5f);
    badOffset.Offset = {nan, 0.0f};
    const std::vector<Case> cases = {
        {"zero box", ColliderDef::Box({0.0f, 0.5f})},  {"negative box", ColliderDef::Box({0.5f, -1.0f})},
        {"NaN box", ColliderDef::Box({nan, 0.5f})},    {"zero circle", ColliderDef::Circle(0.0f)},
        {"infinite circle", ColliderDef::Circle(inf)}, {"NaN offset", badOffset},
    };
    LogCapture log;
    World world;
    BodyDef dynamic;
    dynamic.Type = BodyType::Dynamic;
    const BodyId body = world.CreateBody(dynamic);
    for (const Case& c : cases) {
        EXPECT_FALSE(world.CreateCollider(body, c.def).IsValid()) << c.name;
    }
    EXPECT_EQ(world.ColliderCount(), 0u);

    const ColliderId box = world.CreateCollider(body, ColliderDef::Box({0.5f, 0.5f}));
    world.SetBox(box, {-1.0f, 1.0f}, {}, 0.0f);
    world.SetCircle(box, 1.0f, {});  // wrong shape
    world.SetTransform(body, {inf, 0.0f}, 0.0f);
    world.SetLinearVelocity(body, {0.0f, nan});
    BodyDef badBody;
    badBody.Position = {nan, 0.0f};
    EXPECT_FALSE(world.CreateBody(badBody).IsValid());
    world.Step(-1.0f);
    // A valid step after the refused calls: had the infinite position or the NaN velocity got
    // through, the position read next would show it.
    world.Step();
    EXPECT_EQ(world.GetPosition(body), glm::vec2(0.0f, 0.0f));
    // One line for each of the six shapes, then six more for SetBox, SetCircle, SetTransform,
    // SetLinearVelocity, CreateBody and the negative Step: 12 in all.
    EXPECT_EQ(log.lines.size(), cases.size() + 6);
}

// Which body pairings Box2D 2.4 reports as trigger contacts: at least one body must be dynamic.
TEST(PhysicsWorld, TriggerPairsNeedADynamicBody) {
    struct Case {
        BodyType runner;
        BodyType tile;
        bool tileIsSensor;
        bool reported;
    };
    const std::vector<Case> cases = {
        {BodyType::Dynamic, BodyType::Static, true, true},
        {BodyType::Dynamic, BodyType::Kinematic, true, true},
        {BodyType::Dynamic, BodyType::Dynamic, true, true},
        {BodyType::Kinematic, BodyType::Dynamic, true, true},
        {BodyType::Dynamic, BodyType::Static, false, true},  // sensor against a solid box
        {BodyType::Kinematic, BodyType::Static, true, false},
        {BodyType::Kinematic, BodyType::Kinematic, true, false},
        {BodyType::Static, BodyType::Static, true, false},
    };
    for (const Case& c : cases) {
        TriggerWorld t;
        t.AddRunner({0.0f, 0.0f}, 0.1f, RunnerTag, c.runner);
        // Built by hand because AddTile makes sensors only, and one row needs a solid box.
        BodyDef tileBody;
        tileBody.Type = c.tile;
        tileBody.GravityScale = 0.0f;
        ColliderDef tile = ColliderDef::Box({0.5f, 0.5f}, c.tileIsSensor);
        tile.UserData = 2;
        t.world.CreateCollider(t.world.CreateBody(tileBody), tile);
        t.StepAndDeliver();
        // The runner's collider is created before the tile's, so its side of the pair is expected
        // first.
        const std::vector<Seen> expected =
            c.reported ? std::vector<Seen>{Enter(RunnerTag, 2), Enter(2, RunnerTag)} : std::vector<Seen>{};
        EXPECT_EQ(t.Take(), expected) << "runner type " << static_cast<int>(c.runner) << ", tile type "
                                      << static_cast<int>(c.tile) << ", sensor " << c.tileIsSensor;
    }
}

// A static collider lies where its body's pose puts its offset and angle, from the first step and
// from the step after the body is moved.
TEST(PhysicsWorld, StaticCollidersSitWhereTheirBodyPlacesThem) {
    // A quarter turn in radians, counter-clockwise when positive.
    constexpr float Quarter = 1.5707964f;
    struct Case {
        const char* name;
        glm::vec2 at;
        float angle;
        ColliderDef collider;
        glm::vec2 touched;
        glm::vec2 missed;
    };
    ColliderDef offsetBox = ColliderDef::Box({0.2f, 0.2f}, true);
    offsetBox.Offset = {1.0f, 0.0f};
    ColliderDef bar = ColliderDef::Box({1.0f, 0.1f}, true);
    ColliderDef turnedBar = bar;
    turnedBar.Angle = Quarter;
    ColliderDef offsetCircle = ColliderDef::Circle(0.2f, true);
    offsetCircle.Offset = {0.0f, 2.0f};
    // Each missed point is where the collider would lie if the body's turn were ignored. In the
    // first row the offset (1, 0) turns into (0, 1), which puts the box at (5, 1) and not at (6,
    // 0); in the last, half a turn takes (0, 2) to (0, -2), so the circle sits at (3, -2).
    const std::vector<Case> cases = {
        {"offset turned with its body", {5.0f, 0.0f}, Quarter, offsetBox, {5.0f, 1.0f}, {6.0f, 0.0f}},
        {"bar stood up by its body", {0.0f, 0.0f}, Quarter, bar, {0.0f, 0.9f}, {0.9f, 0.0f}},
        {"bar turned back by its own angle", {0.0f, 0.0f}, -Quarter, turnedBar, {0.9f, 0.0f}, {0.0f, 0.9f}},
        {"circle offset from a body turned round",
         {3.0f, 0.0f},
         2.0f * Quarter,
         offsetCircle,
         {3.0f, -2.0f},
         {3.0f, 2.0f}},
    };
    for (const bool movedLater : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (movedLater ? ", moved there" : ", made there"));
            // Each point gets a world of its own, so the event count below belongs to one runner
            // and one collider.
            for (const glm::vec2 runnerAt : {c.touched, c.missed}) {
                TriggerWorld t;
                t.AddRunner(runnerAt, 0.05f);
                BodyDef body;
                body.Position = movedLater ? glm::vec2{-50.0f, 0.0f} : c.at;
                body.Angle = movedLater ? 0.0f : c.angle;
                const BodyId tile = t.world.CreateBody(body);
                ColliderDef collider = c.collider;
                collider.UserData = 2;
                t.world.CreateCollider(tile, collider);
                if (movedLater) {
                    // The step at the old place makes the later move act on a collider that has
                    // already been stepped. It lies 50 units off to the left, out of the runner's
                    // reach, so this step adds no events to the count.
                    t.StepAndDeliver();
                    t.world.SetTransform(tile, c.at, c.angle);
                }
                t.StepAndDeliver();
                const bool touching = runnerAt == c.touched;
                // A touch gives two events, one enter for each side.
                EXPECT_EQ(t.Take().size(), touching ? 2u : 0u)
                    << "runner at " << runnerAt.x << ", " << runnerAt.y;
                // Compared exactly: the pose must read back as it was given, also after a step.
                EXPECT_EQ(t.world.GetPosition(tile), c.at);
                EXPECT_EQ(t.world.GetAngle(tile), c.angle);
            }
        }
    }
}

TEST(PhysicsWorld, SolidContactsAreNotTriggers) {
    World world({.Gravity = {0.0f, -10.0f}});
    const BodyId ground = world.CreateBody({});
    world.CreateCollider(ground, ColliderDef::Box({5.0f, 0.5f}));
    BodyDef falling;
    falling.Type = BodyType::Dynamic;
    falling.Position = {0.0f, 2.0f};
    const BodyId box = world.CreateBody(falling);
    world.CreateCollider(box, ColliderDef::Box({0.5f, 0.5f}));
    int delivered = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step();
        world.DeliverTriggers([&](const TriggerEvent&) { ++delivered; });
    }
    EXPECT_EQ(delivered, 0);
    // The ground's top is at 0.5 and the box is 0.5 from centre to base, so it rests at 1.0. The
    // fall of 1 unit takes about 0.45 s of the 2 s simulated.
    EXPECT_NEAR(world.GetPosition(box).y, 1.0f, 0.02f);  // it did land on the ground
}

// Runs a scripted scene: runners driven by velocity over a track, a dynamic box falling under
// gravity onto a solid floor, tiles switched off and destroyed on the way.
struct Outcome {
    std::vector<Seen> events;
    std::vector<glm::vec2> positions;
};

// Builds a new world on each call and takes its input from loop counters alone, so two calls can
// differ only if the simulation itself does not repeat.
Outcome RunScript() {
    TriggerWorld t({.Gravity = {0.0f, -9.8f}});
    for (int i = 0; i < 40; ++i) {
        t.AddTile({static_cast<float>(i), 0.0f}, 1.0f, 100u + static_cast<std::uint64_t>(i));
    }
    std::vector<BodyId> runners;
    std::vector<ColliderId> runnerColliders;
    for (int r = 0; r < 4; ++r) {
        // The runners start at y -0.45, -0.15, 0.15 and 0.45, all over the single row of tiles.
        // From the second on, neighbours also overlap each other (radii 0.15 + 0.2 against a
        // distance of 0.3), so runner pairs add events too.
        runnerColliders.push_back(t.AddRunner({0.0f, 0.3f * static_cast<float>(r) - 0.45f},
                                              0.1f + 0.05f * static_cast<float>(r),
                                              static_cast<std::uint64_t>(10 + r)));
        runners.push_back(t.runnerBody);
    }
    const BodyId floor = t.world.CreateBody({.Position = {20.0f, -5.0f}});
    t.world.CreateCollider(floor, ColliderDef::Box({30.0f, 0.5f}));
    BodyDef crateDef;
    crateDef.Type = BodyType::Dynamic;
    crateDef.Position = {5.0f, 0.0f};
    const BodyId crate = t.world.CreateBody(crateDef);
    ColliderDef crateCollider = ColliderDef::Box({0.3f, 0.3f});
    // The tilt makes the crate land on a corner, so it has to turn flat before it rests and the
    // solver's rotation is part of the comparison.
    crateCollider.Angle = 0.4f;
    t.world.CreateCollider(crate, crateCollider);

    Outcome out;
    for (int frame = 0; frame < 300; ++frame) {
        for (std::size_t r = 0; r < runners.size(); ++r) {
            const float speed = 2.7f + 1.5f * static_cast<float>(r);
            const float turn = frame > 150 ? 0.2f * static_cast<float>(r) : 0.0f;
            t.world.SetLinearVelocity(runners[r], {speed, turn});
        }
        // Runner 1 moves at 4.2 per second and is near x = 7 by now, so it is switched off, and
        // later on again, while over tiles.
        if (frame == 100) t.world.SetEnabled(runnerColliders[1], false);
        if (frame == 130) t.world.SetEnabled(runnerColliders[1], true);
        // At 7.2 per second runner 3 is near x = 19, still over the track, so its body goes away
        // in the middle of contacts.
        if (frame == 160) {
            t.world.DestroyBody(runners[3]);
            // Being the last entry, it can go without shifting indices 0 to 2, on which the speeds
            // above and the positions below depend.
            runners.pop_back();  // its handle is stale from now on
        }
        t.StepAndDeliver();
    }
    out.events = t.Take();
    for (std::size_t r = 0; r < 3; ++r) out.positions.push_back(t.world.GetPosition(runners[r]));
    out.positions.push_back(t.world.GetPosition(crate));
    return out;
}

TEST(PhysicsWorld, FixedStepsAreDeterministic) {
    const Outcome a = RunScript();
    const Outcome b = RunScript();
    // Guards against two equal but nearly empty logs passing as proof.
    ASSERT_GT(a.events.size(), 100u);
    EXPECT_EQ(a.events, b.events);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
        // Compares bits, not values: == would let 0 and -0 pass as equal.
        EXPECT_EQ(std::memcmp(&a.positions[i], &b.positions[i], sizeof(glm::vec2)), 0) << i;
    }
    // The floor's top is at -4.5 and the crate's half height is 0.3, which gives -4.2 once it lies
    // flat.
    EXPECT_NEAR(a.positions.back().y, -4.2f, 0.1f);  // the crate came to rest on the floor
}

// Many runners over a large grid: every (runner, tile) relation must alternate enter/exit, start
// with an enter and be closed once the runners have left the grid.
TEST(PhysicsWorld, ManyBodiesKeepEveryPairBalanced) {
    TriggerWorld t;
    // At 7.2 per second the runners cover 28.8 units in 240 frames, from x = -2 to about 26.8,
    // well past the last tile's edge at 19.5.
    constexpr int Columns = 20;  // the runners cross it within the 240 frames
    constexpr int Rows = 30;
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            t.AddTile({static_cast<float>(x), static_cast<float>(y)}, 1.0f,
                      1000u + static_cast<std::uint64_t>(y * Columns + x));
        }
    }
    std::vector<BodyId> runners;
    for (int r = 0; r < 50; ++r) {
        // Runner tags run from 0 to 49, below the tiles' 1000 and up; the last loop tells the two
        // kinds apart by that.
        t.AddRunner({-2.0f, 0.37f * static_cast<float>(r) + 0.1f}, 0.2f, static_cast<std::uint64_t>(r));
        runners.push_back(t.runnerBody);
    }
    // Keyed by receiver and other, so the two sides of a contact are tracked separately; 1 means
    // touching, 0 apart.
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> open;
    bool alternates = true;
    std::size_t delivered = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (std::size_t r = 0; r < runners.size(); ++r) {
            t.world.SetLinearVelocity(runners[r], {7.2f, r % 2 == 0 ? 0.5f : -0.5f});
        }
        t.StepAndDeliver();
        for (const Seen& s : t.Take()) {
            ++delivered;
            // A new pair starts at 0, so an exit that comes first is caught in the same way as a
            // repeated enter or exit: the state already equals the next one.
            int& state = open[{s.Self, s.Other}];
            const int next = s.Phase == TriggerPhase::Enter ? 1 : 0;
            if (state == next) alternates = false;
            state = next;
        }
    }
    EXPECT_TRUE(alternates);
    EXPECT_GT(delivered, 2000u);
    for (const auto& [pair, state] : open) {
        if (pair.first < 1000 && pair.second < 1000) continue;  // runners may still touch each other
        EXPECT_EQ(state, 0) << pair.first << " still touches " << pair.second;
    }
    EXPECT_EQ(t.world.BodyCount(), static_cast<std::size_t>(Columns * Rows + 50));
}

}  // namespace
}  // namespace brindle::physics
