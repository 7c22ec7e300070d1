#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/entities/world.h"
#include "engine/render/handles.h"

namespace brindle::entities {

// The plain components the engine's systems read. Game code adds its own types (tags are empty
// structs) to the same world.

struct Translation {
    glm::vec3 value{0.0f};
};
struct Rotation {
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};
struct Scale {
    float value = 1.0f;
};
struct NonUniformScale {
    glm::vec3 value{1.0f};
};
// The entity it hangs under: its LocalToWorld is the parent's times its LocalToParent.
struct Parent {
    Entity value;
};
struct LocalToParent {
    glm::mat4 value{1.0f};
};
// Written by UpdateTransforms from the components above; entities without any of them keep
// whatever was set here.
struct LocalToWorld {
    glm::mat4 value{1.0f};
};

// The shared look of an entity: drawn with every submesh of the mesh, on the layer's cameras.
struct RenderMesh {
    render::MeshHandle mesh;
    render::MaterialHandle material;
    int layer = 0;
};
// Optional per-instance colour, multiplied into the material colour.
struct InstanceColor {
    glm::vec4 value{1.0f};
};

// An axis-aligned box in the mesh's own space.
struct RenderBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half sizes
};
// The world box that holds the local box moved by `localToWorld`.
RenderBounds WorldBounds(const RenderBounds& local, const glm::mat4& localToWorld);

}  // namespace brindle::entities
