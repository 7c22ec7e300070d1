/*
 * Composes each entity's matrix from its placement components and multiplies it by those of its
 * ancestors. The chain is walked afresh for each entity instead of reading the ancestors' stored
 * results, which may not be updated yet; only a root without placement components contributes its
 * stored LocalToWorld.
 */
#include "engine/entities/transform_system.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/entities/components.h"

namespace brindle::entities {
namespace {

// Deeper chains than this are taken for a cycle and cut there.
constexpr int MaxDepth = 32;

// Returns false and leaves `out` untouched when none of the four components exists, so callers can
// fall back to a stored matrix.
bool Local(World& world, Entity entity, glm::mat4& out) {
    const Translation* translation = world.Get<Translation>(entity);
    const Rotation* rotation = world.Get<Rotation>(entity);
    const Scale* scale = world.Get<Scale>(entity);
    const NonUniformScale* nonUniform = world.Get<NonUniformScale>(entity);
    if (translation == nullptr && rotation == nullptr && scale == nullptr && nonUniform == nullptr)
        return false;
    glm::vec3 s(1.0f);
    if (scale != nullptr) s *= scale->value;
    if (nonUniform != nullptr) s *= nonUniform->value;
    // Applied right to left: with scale 2 and translation 5 along x, a point at 1 lands at 7, not
    // 12.
    out = glm::translate(glm::mat4(1.0f), translation != nullptr ? translation->value : glm::vec3(0.0f)) *
          glm::mat4_cast(rotation != nullptr ? rotation->value : glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) *
          glm::scale(glm::mat4(1.0f), s);
    return true;
}

glm::mat4 WorldOf(World& world, Entity entity, int depth) {
    glm::mat4 local(1.0f);
    const bool composed = Local(world, entity, local);
    const Parent* parent = world.Get<Parent>(entity);
    // At the depth limit the entity is treated as a root, which ends the recursion in a cycle.
    if (parent != nullptr && depth < MaxDepth && world.IsAlive(parent->value)) {
        if (!composed)
            if (const LocalToParent* set = world.Get<LocalToParent>(entity)) local = set->value;
        return WorldOf(world, parent->value, depth + 1) * local;
    }
    if (!composed)
        if (const LocalToWorld* set = world.Get<LocalToWorld>(entity)) return set->value;
    return local;
}

}  // namespace

RenderBounds WorldBounds(const RenderBounds& local, const glm::mat4& localToWorld) {
    RenderBounds result;
    result.center = glm::vec3(localToWorld * glm::vec4(local.center, 1.0f));
    // Each world half-size is the sum of the local half-sizes projected on that axis.
    for (int axis = 0; axis < 3; ++axis) {
        float extent = 0.0f;
        for (int column = 0; column < 3; ++column)
            extent += std::abs(localToWorld[column][axis]) * local.extents[column];
        result.extents[axis] = extent;
    }
    return result;
}

void UpdateTransforms(World& world) {
    world.Each<LocalToWorld>([&](Entity entity, LocalToWorld& toWorld) {
        glm::mat4 local(1.0f);
        const bool composed = Local(world, entity, local);
        const Parent* parent = world.Get<Parent>(entity);
        const bool hasParent = parent != nullptr && world.IsAlive(parent->value);
        if (!composed && !hasParent) return;
        if (LocalToParent* toParent = world.Get<LocalToParent>(entity)) {
            // LocalToParent is output when placement components exist and input when they do not.
            if (composed) toParent->value = local;
            local = toParent->value;
        }
        toWorld.value = hasParent ? WorldOf(world, parent->value, 1) * local : local;
    });
}

}  // namespace brindle::entities
