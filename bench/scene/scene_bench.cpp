// Frame cost of the component runtime and the tween runner at track-like object counts.
#include <benchmark/benchmark.h>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"

namespace {

using namespace brindle;

class Mover : public scene::Component {
protected:
    void Update() override { GetTransform().Translate({0.01f, 0.0f, 0.0f}); }
};

struct World {
    core::FrameLoop loop;
    scene::SceneManager scenes;
    tween::TweenManager tweens{&scenes};
    rx::Lifetime sceneHooks = scenes.AttachTo(loop);
    rx::Subscription tweenHook = tweens.AttachTo(loop);
};

// One frame with `objects` objects, each with a component and an endless yoyo tween.
void BM_Frame(benchmark::State& state) {
    World world;
    scene::Scene& scene = world.scenes.CreateScene("Bench");
    scene::GameObject& root = scene.CreateObject("Root");
    for (int i = 0; i < state.range(0); ++i) {
        scene::GameObject& o = root.AddChild("Tile");
        o.AddComponent<Mover>();
        world.tweens.LocalMoveY(o.GetTransform(), 1.0f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
    }
    world.loop.RunFrame(1.0f / 60.0f);
    for (auto _ : state) world.loop.RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(5000);

// World position of a leaf `depth` levels down (not cached: every call walks to the root).
void BM_WorldPosition(benchmark::State& state) {
    scene::SceneManager scenes;
    scene::Scene& scene = scenes.CreateScene("Bench");
    scene::GameObject* o = &scene.CreateObject("Root");
    for (int i = 0; i < state.range(0); ++i) {
        o = &o->AddChild("Child");
        o->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        o->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
    }
    for (auto _ : state) benchmark::DoNotOptimize(o->GetTransform().Position());
}
BENCHMARK(BM_WorldPosition)->Arg(1)->Arg(4)->Arg(8);

// Creating, running out and recycling short tweens (pooled slots).
void BM_TweenChurn(benchmark::State& state) {
    World world;
    scene::Scene& scene = world.scenes.CreateScene("Bench");
    scene::Transform& t = scene.CreateObject("Target").GetTransform();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) world.tweens.Scale(t, 2.0f, 1.0f / 60.0f);
        world.loop.RunFrame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_TweenChurn);

}  // namespace

BENCHMARK_MAIN();
