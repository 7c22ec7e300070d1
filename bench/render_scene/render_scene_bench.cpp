// The render system's CPU cost per frame into the null backend, for a stage-sized scene:
// 400 tile renderers sharing mesh and material, 50 background entities, one runner sprite.

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/entities/components.h"
#include "engine/entities/render_hook.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace {

using namespace brindle;

// Builds the whole scene once and then times only Animate and Render on it. The renderer is
// declared first and so destroyed last, after the system that holds a pointer to it.
void BM_RenderSystemFrame(benchmark::State& state) {
    // Discards every message, so writing log output does not enter the timing. The sink is
    // replaced again at the end of the function.
    core::SetLogSink([](core::LogLevel, std::string_view) {});
    render::NullRenderer renderer;
    scene::SceneManager manager;
    render::RenderSystem system(manager, &renderer);
    scene::Scene& world = manager.CreateScene("GamePlay");

    // Meshes and materials are created once and their handles shared, which is what lets many
    // tiles fall into few batches.
    const render::MeshHandle tileMesh = renderer.CreateMesh(render::MakeBox({1, 1, 0.1f}));
    const render::MaterialHandle tileMaterial = renderer.CreateMaterial({});
    const render::MeshHandle rockMesh = renderer.CreateMesh(render::MakeBox({1, 2, 1}));
    const render::MaterialHandle rockMaterial = renderer.CreateMaterial({});

    world.CreateObject("Camera").AddComponent<render::CameraComponent>().cullingMask = 1u << 0;
    auto& background = world.CreateObject("BackgroundCamera").AddComponent<render::CameraComponent>();
    // Selects layer 8, the one given to the 50 entities below. The first camera's mask has only
    // bit 0 set, so the two cameras cover separate layers.
    background.cullingMask = 1u << 8;
    background.depth = -1;
    for (int i = 0; i < 400; ++i) {
        scene::GameObject& tile = world.CreateObject("Tile");
        // Fills a 20 by 20 grid, from (0, 0) for tile 0 to (19, 19) for tile 399.
        tile.GetTransform().SetLocalPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0.0f});
        tile.AddComponent<render::MeshRenderer>(tileMesh, tileMaterial);
    }
    world.CreateObject("Runner").AddComponent<render::SpriteRenderer>();

    entities::World entityWorld;
    const entities::Archetype rock =
        entityWorld.CreateArchetype<entities::RenderMesh, entities::Translation, entities::NonUniformScale,
                                    entities::LocalToWorld>();
    for (int i = 0; i < 50; ++i) {
        const entities::Entity e = entityWorld.Create(rock);
        *entityWorld.Get<entities::RenderMesh>(e) = {rockMesh, rockMaterial, 8};
        entityWorld.Get<entities::Translation>(e)->value = {static_cast<float>(i % 10),
                                                            static_cast<float>(i / 10), 19.5f};
    }
    // The subscription is held in a local so that it lasts through the timed loop. Being declared
    // after the entity world and the system, it is destroyed before both.
    rx::Subscription hook = entities::AttachRendering(entityWorld, system);
    // Runs after all objects exist and before timing begins, so start-up work does not land in the
    // first measured frame.
    manager.RunStart();

    for (auto _ : state) {
        // Every iteration advances by the same 1/60 s, about 16.7 ms, however long the frame
        // really took, so the animation input does not depend on machine speed.
        system.Animate(1.0f / 60.0f, 1.0f / 60.0f);
        system.Render();
        benchmark::DoNotOptimize(renderer.Stats().instances);
    }
    // These counters are plain values read once after the loop, not averages over the iterations.
    // They help to show whether a change in time comes from a change in batching.
    state.counters["batches"] = static_cast<double>(renderer.Stats().batches);
    state.counters["instances"] = static_cast<double>(renderer.Stats().instances);
    state.counters["sprites"] = static_cast<double>(renderer.Stats().sprites);
    core::SetLogSink({});
}
BENCHMARK(BM_RenderSystemFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
