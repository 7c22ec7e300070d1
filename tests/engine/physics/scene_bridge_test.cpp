#include "engine/physics/scene_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::physics {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using Log = std::vector<std::string>;

class TriggerRecorder : public scene::Component, public ITriggerListener {
public:
    explicit TriggerRecorder(Log& log) : _log(log) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        _log.push_back(Object().Name() + " enter " + other.Object().Name());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        _log.push_back(Object().Name() + " exit " + other.Object().Name());
    }

private:
    Log& _log;
};

// Sets the body's velocity every frame, as the runner's driver does.
class Mover : public scene::Component {
public:
    explicit Mover(glm::vec2 velocity) : _velocity(velocity) {}

protected:
    void Update() override { Object().GetComponent<Rigidbody2D>()->SetVelocity(_velocity); }

private:
    glm::vec2 _velocity;
};

class SceneBridge : public ::testing::Test {
protected:
    scene::GameObject& Runner(glm::vec2 at, glm::vec2 velocity = {0.0f, 0.0f}) {
        scene::GameObject& runner = testScene.CreateObject("Runner");
        runner.GetTransform().SetPosition({at.x, at.y, 0.0f});
        auto& body = runner.AddComponent<Rigidbody2D>(physics);
        body.gravityScale = 0.0f;
        body.fixedRotation = true;
        auto& trigger = runner.AddComponent<CircleCollider2D>(physics);
        trigger.radius = 0.1f;
        trigger.isTrigger = true;
        runner.AddComponent<TriggerRecorder>(log);
        if (velocity != glm::vec2{0.0f, 0.0f}) runner.AddComponent<Mover>(velocity);
        return runner;
    }

    scene::GameObject& Tile(const std::string& name, glm::vec2 at) {
        scene::GameObject& tile = testScene.CreateObject(name);
        tile.GetTransform().SetPosition({at.x, at.y, 0.0f});
        tile.AddComponent<BoxCollider2D>(physics).isTrigger = true;
        tile.AddComponent<TriggerRecorder>(log);
        return tile;
    }

    Log Frames(int n) {
        driver.Run(n);
        Log taken;
        taken.swap(log);
        return taken;
    }

    Log log;  // first: the manager's destructor still runs OnDisable into the colliders
    PhysicsScene physics;
    core::FrameLoop loop;
    scene::SceneManager manager;
    rx::Lifetime sceneHooks = manager.AttachTo(loop);
    rx::Subscription physicsHook = physics.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    scene::Scene& testScene = manager.CreateScene("Test");
};

TEST_F(SceneBridge, RunnerAndTilesHearEachEnterAndExitOnce) {
    scene::GameObject& runner = Runner({-2.0f, 0.0f}, {3.0f, 0.0f});
    Tile("Tile0", {0.0f, 0.0f});
    Tile("Tile1", {1.0f, 0.0f});
    EXPECT_THAT(Frames(120), ElementsAre("Runner enter Tile0", "Tile0 enter Runner", "Runner enter Tile1",
                                         "Tile1 enter Runner", "Runner exit Tile0", "Tile0 exit Runner",
                                         "Runner exit Tile1", "Tile1 exit Runner"));
    // The body moved the object: 119 steps at the velocity set from the first frame's Update.
    const glm::vec3 at = runner.GetTransform().Position();
    EXPECT_NEAR(at.x, -2.0f + 3.0f * 119.0f / 60.0f, 1e-3f);
    EXPECT_EQ(at.x, runner.GetComponent<Rigidbody2D>()->Position().x);
}

TEST_F(SceneBridge, DeactivatedTileLeavesTheRunnerAndReturnsElsewhere) {
    scene::GameObject& runner = Runner({0.0f, 0.0f});
    scene::GameObject& tile = Tile("Tile", {0.0f, 0.0f});
    EXPECT_THAT(Frames(1), ElementsAre("Runner enter Tile", "Tile enter Runner"));
    tile.SetActive(false);
    EXPECT_THAT(Frames(2), ElementsAre("Runner exit Tile"));
    // Back from the pool at a new place.
    tile.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    tile.SetActive(true);
    EXPECT_THAT(Frames(2), IsEmpty());
    // The game moves the runner's object (as the re-centring tween does); the body follows.
    runner.GetTransform().SetPosition({5.0f, 0.2f, 0.0f});
    EXPECT_THAT(Frames(1), ElementsAre("Runner enter Tile", "Tile enter Runner"));
}

TEST_F(SceneBridge, DisabledListenersAndRunnerBodyStaySilent) {
    scene::GameObject& runner = Runner({0.0f, 0.0f});
    Tile("Tile", {0.0f, 0.0f}).GetComponent<TriggerRecorder>()->SetEnabled(false);
    EXPECT_THAT(Frames(1), ElementsAre("Runner enter Tile"));
    runner.GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_THAT(Frames(2), IsEmpty());  // the runner's own side hears nothing more
    runner.GetComponent<Rigidbody2D>()->SetEnabled(true);
    EXPECT_THAT(Frames(1), ElementsAre("Runner enter Tile"));
}

// The tile's contact area follows the collider's size and the object's scale and rotation, as
// set when a pooled tile is linked to a tile of the track.
TEST_F(SceneBridge, ContactAreaFollowsSizeScaleAndRotation) {
    struct Case {
        const char* name;
        glm::vec2 size;
        float scale;
        float degrees;
        float runnerX;
        bool touching;
    };
    const std::vector<Case> cases = {
        {"unit tile", {1.0f, 1.0f}, 1.0f, 0.0f, 0.68f, false},
        {"start platform", {3.0f, 3.0f}, 1.0f, 0.0f, 1.2f, true},
        {"scaled tile", {1.0f, 1.0f}, 1.5f, 0.0f, 0.68f, true},
        {"turned tile", {1.0f, 1.0f}, 1.0f, 45.0f, 0.68f, true},
        {"shrunk to nothing", {1.0f, 1.0f}, 0.0f, 0.0f, 0.2f, false},
    };
    for (const Case& c : cases) {
        scene::GameObject& runner = Runner({c.runnerX, 0.0f});
        scene::GameObject& tile = Tile("Tile", {10.0f, 0.0f});
        EXPECT_THAT(Frames(1), IsEmpty());
        // Changed after the collider exists, as LinkTile does.
        tile.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        tile.GetComponent<BoxCollider2D>()->size = c.size;
        tile.GetTransform().SetLocalScale({c.scale, c.scale, c.scale});
        tile.GetTransform().SetEulerAngles({0.0f, 0.0f, c.degrees});
        const Log seen = Frames(1);
        EXPECT_EQ(seen.size(), c.touching ? 2u : 0u) << c.name;
        runner.Destroy();
        tile.Destroy();
        Frames(1);
    }
}

// A step skips colliders whose inputs stand still, so each input has to be noticed when it changes
// on its own, with nothing else moving.
TEST_F(SceneBridge, ContactFollowsEachInputChangedOnItsOwn) {
    struct Case {
        const char* name;
        void (*change)(scene::GameObject& track, scene::GameObject& tile, scene::GameObject& runner);
    };
    const std::vector<Case> cases = {
        {"the tile's parent moved",
         [](scene::GameObject& track, scene::GameObject&, scene::GameObject&) {
             track.GetTransform().SetPosition({-10.0f, 0.0f, 0.0f});
         }},
        {"the tile's size",
         [](scene::GameObject&, scene::GameObject& tile, scene::GameObject&) {
             tile.GetComponent<BoxCollider2D>()->size = {21.0f, 1.0f};
         }},
        {"the tile's offset",
         [](scene::GameObject&, scene::GameObject& tile, scene::GameObject&) {
             tile.GetComponent<BoxCollider2D>()->offset = {-10.0f, 0.0f};
         }},
        {"the runner's radius",
         [](scene::GameObject&, scene::GameObject&, scene::GameObject& runner) {
             runner.GetComponent<CircleCollider2D>()->radius = 11.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene::GameObject& runner = Runner({0.0f, 0.0f});
        scene::GameObject& track = testScene.CreateObject("Track");
        scene::GameObject& tile = Tile("Tile", {10.0f, 0.0f});
        ASSERT_TRUE(tile.SetParent(&track, true));
        EXPECT_THAT(Frames(2), IsEmpty());
        c.change(track, tile, runner);
        EXPECT_THAT(Frames(1), UnorderedElementsAre("Runner enter Tile", "Tile enter Runner"));
        runner.Destroy();
        track.Destroy();
        Frames(1);
    }
}

// Deactivates whatever its object touches, from inside the trigger callback.
class DeactivateOnEnter : public scene::Component, public ITriggerListener {
public:
    void OnTriggerEnter2D(Collider2D& other) override { other.Object().SetActive(false); }
    void OnTriggerExit2D(Collider2D&) override {}
};

// A pooled tile's body goes back to Box2D once its exit is out, and is made anew when the tile
// comes back, so idle tiles cost nothing per step; the exit reaches the runner either way.
TEST_F(SceneBridge, DeactivatedTileGivesItsBodyBackOnlyAfterItsExitIsOut) {
    scene::GameObject& runner = Runner({0.0f, 0.0f});
    scene::GameObject& tile = Tile("Tile", {0.0f, 0.0f});
    EXPECT_THAT(Frames(1), UnorderedElementsAre("Runner enter Tile", "Tile enter Runner"));
    EXPECT_EQ(physics.GetWorld().BodyCount(), 2u);

    tile.SetActive(false);
    EXPECT_THAT(Frames(1), ElementsAre("Runner exit Tile"));
    EXPECT_EQ(physics.GetWorld().BodyCount(), 1u);
    tile.SetActive(true);
    EXPECT_THAT(Frames(1), UnorderedElementsAre("Runner enter Tile", "Tile enter Runner"));
    EXPECT_EQ(physics.GetWorld().BodyCount(), 2u);

    // Deactivated from the runner's own callback: its exit is delivered on the next step.
    runner.AddComponent<DeactivateOnEnter>();
    tile.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    Frames(1);
    tile.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_THAT(Frames(1), Contains("Runner enter Tile"));
    EXPECT_THAT(Frames(1), ElementsAre("Runner exit Tile"));
    EXPECT_EQ(physics.GetWorld().BodyCount(), 1u);
}

// A destroyed object's collider can no longer be handed to the listener: its exit is dropped
// rather than passed on with a freed component.
TEST_F(SceneBridge, DestroyedTileIsNeverHandedOut) {
    Runner({0.0f, 0.0f});
    scene::GameObject& tile = Tile("Tile", {0.0f, 0.0f});
    EXPECT_THAT(Frames(1), ElementsAre("Runner enter Tile", "Tile enter Runner"));
    tile.Destroy();
    EXPECT_THAT(Frames(3), IsEmpty());
    EXPECT_EQ(physics.GetWorld().ColliderCount(), 1u);
}

TEST_F(SceneBridge, TimeScaleZeroHoldsTheRunner) {
    scene::GameObject& runner = Runner({0.0f, 0.0f}, {3.0f, 0.0f});
    loop.GetClock().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(runner.GetTransform().Position().x, 0.0f);
    loop.GetClock().SetTimeScale(1.0f);
    Frames(31);
    EXPECT_NEAR(runner.GetTransform().Position().x, 3.0f * 31.0f / 60.0f,
                1e-3f);  // velocity set while paused
}

}  // namespace
}  // namespace brindle::physics
