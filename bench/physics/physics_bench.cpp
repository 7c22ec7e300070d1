// One fixed step plus trigger delivery while a runner crosses a track whose tiles are recycled
// ahead of it, as in a run; the tile count is the size of the live track.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/physics/scene_bridge.h"
#include "engine/physics/world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace brindle::physics {
namespace {

// An endless track made of a fixed number of tiles. Tiles start at x = 0, 1, 2 and so on, and each
// one the first runner leaves is moved ahead by the track's length, so the count of live tiles
// stays constant however long the benchmark runs.
struct Track {
    explicit Track(int tiles, int runners) : length(tiles) {
        for (int i = 0; i < tiles; ++i) {
            BodyDef body;
            body.Position = {static_cast<float>(i), 0.0f};
            ColliderDef collider = ColliderDef::Box({0.5f, 0.5f}, true);
            collider.UserData = static_cast<std::uint64_t>(100 + i);
            world.CreateCollider(world.CreateBody(body), collider);
        }
        for (int r = 0; r < runners; ++r) {
            BodyDef body;
            body.Type = BodyType::Dynamic;
            // Without gravity or rotation the runners hold their own lines along x.
            body.GravityScale = 0.0f;
            body.FixedRotation = true;
            // Spreads runners 0.2 apart in y: five of them start at -0.4, -0.2, 0, 0.2 and 0.4.
            body.Position = {0.0f, 0.2f * static_cast<float>(r) - 0.4f};
            const BodyId id = world.CreateBody(body);
            runnerColliders.push_back(world.CreateCollider(id, ColliderDef::Circle(0.1f, true)));
            runnerBodies.push_back(id);
        }
    }

    // The filter below compares with the first runner's collider, so a track needs at least one
    // runner.
    void Frame() {
        for (const BodyId runner : runnerBodies) world.SetLinearVelocity(runner, {7.2f, 0.0f});
        world.Step();
        world.DeliverTriggers([this](const TriggerEvent& e) {
            // Counted before the filter, so the total includes enters and the other runners'
            // events.
            ++events;
            // Only the first runner recycles, so every tile is off and on once per lap.
            if (e.Phase != TriggerPhase::Exit || e.Self != runnerColliders.front()) return;
            const BodyId body = world.GetBody(e.Other);
            const glm::vec2 at = world.GetPosition(body);
            world.SetEnabled(body, false);
            // With 64 tiles, the one at x = 3 goes to 67, right behind the tile moved from 2 to
            // 66, so no gap opens.
            world.SetTransform(body, {at.x + static_cast<float>(length), at.y}, 0.0f);
            world.SetEnabled(body, true);
        });
    }

    World world;
    // Both the tile count and the distance of one lap, which agree because tiles are one unit
    // apart.
    int length;
    std::vector<BodyId> runnerBodies;
    std::vector<ColliderId> runnerColliders;
    std::int64_t events = 0;
};

void BM_RunnerOverTrack(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Warm-up frames; the event count is reset after them so that the per-frame average covers
    // timed frames only.
    for (int i = 0; i < 120; ++i) track.Frame();
    track.events = 0;
    for (auto _ : state) track.Frame();
    state.counters["events/frame"] =
        benchmark::Counter(static_cast<double>(track.events), benchmark::Counter::kAvgIterations);
}
// Arguments are tiles, then runners. The first three vary the track alone; the last compares with
// {512, 1} to show what four more runners cost.
BENCHMARK(BM_RunnerOverTrack)->Args({64, 1})->Args({512, 1})->Args({2048, 1})->Args({512, 5});

// The same through the scene components: every step also reads each object's transform.
void BM_SceneStep(benchmark::State& state) {
    // Declared before the manager so that it outlives the scene, whose components are given a
    // reference to it.
    PhysicsScene physics;
    scene::SceneManager manager;
    scene::Scene& track = manager.CreateScene("Bench");
    const int tiles = static_cast<int>(state.range(0));
    for (int i = 0; i < tiles; ++i) {
        scene::GameObject& tile = track.CreateObject("Tile");
        tile.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        tile.AddComponent<BoxCollider2D>(physics).isTrigger = true;
    }
    scene::GameObject& runner = track.CreateObject("Runner");
    auto& body = runner.AddComponent<Rigidbody2D>(physics);
    body.gravityScale = 0.0f;
    body.fixedRotation = true;
    auto& trigger = runner.AddComponent<CircleCollider2D>(physics);
    trigger.radius = 0.1f;
    trigger.isTrigger = true;
    body.SetVelocity({7.2f, 0.0f});
    for (int i = 0; i < 120; ++i) physics.Step();
    for (auto _ : state) {
        // Tiles stay put here, so the runner goes back instead: with 64 tiles it returns to 0 once
        // past x = 62, before the last tile at 63.
        if (body.Position().x > static_cast<float>(tiles - 2)) body.SetPosition({0.0f, 0.0f});
        physics.Step();
    }
}
BENCHMARK(BM_SceneStep)->Arg(64)->Arg(512)->Arg(2048);

}  // namespace
}  // namespace brindle::physics

BENCHMARK_MAIN();
