/*
 * Registers a callback that brings the world's matrices up to date and then turns its drawable
 * entities into instances. The callback owns its TransformComposer, so cached matrices carry over
 * from one frame to the next.
 */
#include "engine/entities/render_hook.h"

#include "engine/entities/components.h"
#include "engine/entities/transform_system.h"

namespace brindle::entities {

rx::Subscription AttachRendering(World& world, render::RenderSystem& system) {
    return system.AddInstanceSource(
        [&world, composer = TransformComposer()](render::InstanceSink& sink) mutable {
            composer.Update(world);
            const std::uint32_t visible = sink.VisibleLayers();
            world.Each<RenderMesh, LocalToWorld>([&](Entity entity, RenderMesh& look, LocalToWorld& toWorld) {
                // The range check must come first, since shifting by a negative count or by 32 or
                // more is undefined. Layer 3 is drawn when bit 3 of the mask is set.
                if (look.layer < 0 || look.layer >= 32 || (visible >> look.layer & 1u) == 0) return;
                if (!look.mesh.IsValid() || !look.material.IsValid()) return;
                render::Instance instance;
                instance.model = toWorld.value;
                if (const InstanceColor* color = world.Get<InstanceColor>(entity))
                    instance.color = color->value;
                sink.Add(look.mesh, look.material, look.layer, instance);
            });
        });
}

}  // namespace brindle::entities
