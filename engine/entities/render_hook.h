#pragma once

#include "engine/entities/world.h"
#include "engine/render/scene/render_system.h"
#include "engine/rx/subscription.h"

namespace brindle::entities {

// Every frame the render system draws, updates the world's transforms and hands each entity with
// RenderMesh and LocalToWorld to it as an instance (with its InstanceColor, if any); entities that
// share mesh, material and layer, with each other or with mesh renderers, become one batch. The
// world must outlive the subscription.
rx::Subscription AttachRendering(World& world, render::RenderSystem& system);

}  // namespace brindle::entities
