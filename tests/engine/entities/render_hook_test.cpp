/*
 * Renders entities next to ordinary scene objects and checks what ends up in the last frame.
 * Attaching the hook lets the render system draw the entity world; running frames then yields
 * batches and instances, and disposing the hook takes the entities out again. The fixture gives
 * its tile entities the same mesh and material that the scene's mesh renderer uses, so both kinds
 * can share a batch.
 */
#include "engine/entities/render_hook.h"

#include "engine/entities/components.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "tests/engine/render/scene/render_scene_fixture.h"
#include "tests/support/allocation_counter.h"

namespace brindle::entities {
namespace {

class EntityRenderHookTest : public render::testing::RenderSceneFixture {
protected:
    Entity AddTileEntity(glm::vec3 position, int layer = 0) {
        // The archetype supplies RenderMesh and Translation, so the Get calls below return
        // components that exist; without them they would dereference null.
        const Entity entity = entities.Create(tile);
        entities.Get<RenderMesh>(entity)->mesh = mesh;
        entities.Get<RenderMesh>(entity)->material = material;
        entities.Get<RenderMesh>(entity)->layer = layer;
        entities.Get<Translation>(entity)->value = position;
        return entity;
    }

    // Order matters here: tile and hook are initialised from entities, and reverse destruction
    // releases the hook before the world it was attached to.
    World entities;
    Archetype tile = entities.CreateArchetype<RenderMesh, Translation, LocalToWorld>();
    rx::Subscription hook = AttachRendering(entities, system);
};

TEST_F(EntityRenderHookTest, EntitiesJoinTheMeshRenderersBatchOnVisibleLayers) {
    auto& camera = world.CreateObject("Camera").AddComponent<render::CameraComponent>();
    camera.cullingMask = 1u << 0;
    world.CreateObject("Tile").AddComponent<render::MeshRenderer>(mesh, material);
    const Entity tinted = AddTileEntity({1, 0, 0});
    entities.Add<InstanceColor>(tinted, {{1, 0, 0, 1}});
    AddTileEntity({2, 0, 0});
    AddTileEntity({0, 0, 20}, 8);  // the camera does not draw layer 8
    const Entity gone = AddTileEntity({3, 0, 0});
    entities.Destroy(gone);
    Frames(1);

    const render::Frame& frame = system.LastFrame();
    ASSERT_EQ(frame.Batches().size(), 1u);
    // The mesh renderer, the tinted entity and the one at x = 2. The layer 8 entity and the
    // destroyed one are left out.
    EXPECT_EQ(frame.Batches()[0].instanceCount, 3u);
    bool sawRed = false;
    for (const render::Instance& instance : frame.Instances()) {
        sawRed |= instance.color == glm::vec4(1, 0, 0, 1);
        // The destroyed entity stood at x = 3, so an instance beyond 2.5 would be a leftover of
        // it.
        EXPECT_LT(instance.model[3].x, 2.5f);
    }
    EXPECT_TRUE(sawRed);

    hook.Dispose();
    Frames(1);
    // Only the mesh renderer's instance remains.
    EXPECT_EQ(system.LastFrame().Instances().size(), 1u);
}

TEST_F(EntityRenderHookTest, SteadyFramesAllocateNothing) {
    world.CreateObject("Camera").AddComponent<render::CameraComponent>();
    for (int i = 0; i < 50; ++i) AddTileEntity({i, 0, 0});
    // Lets buffers grow to their working size before counting starts.
    Frames(2);

    test_support::CountAllocations counter;
    Frames(60);
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
    EXPECT_EQ(system.LastFrame().Instances().size(), 50u);
}

}  // namespace
}  // namespace brindle::entities
