/*
 * Composes world matrices from translation, rotation, scale and parent links, in two ways.
 * UpdateTransforms keeps no state and walks the whole parent chain for each entity.
 * TransformComposer keeps an entry per entity slot and multiplies again only when the entity's
 * inputs, its parent or the parent's matrix changed; it places parents on demand, so the order in
 * which entities are visited does not matter.
 */
#include "engine/entities/transform_system.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/entities/components.h"

namespace brindle::entities {
namespace {

// Deeper chains than this are taken for a cycle and cut there.
constexpr int MaxDepth = 32;

using Inputs = TransformComposer::Inputs;

// False when the entity has none of the components a matrix is composed from.
bool ReadInputs(World& world, Entity entity, Inputs& out) {
    const Translation* translation = world.Get<Translation>(entity);
    const Rotation* rotation = world.Get<Rotation>(entity);
    const Scale* scale = world.Get<Scale>(entity);
    const NonUniformScale* nonUniform = world.Get<NonUniformScale>(entity);
    if (translation == nullptr && rotation == nullptr && scale == nullptr && nonUniform == nullptr)
        return false;
    out = Inputs{};
    if (translation != nullptr) out.translation = translation->value;
    if (rotation != nullptr) out.rotation = rotation->value;
    // Scale and NonUniformScale both multiply in; neither replaces the other.
    if (scale != nullptr) out.scale *= scale->value;
    if (nonUniform != nullptr) out.scale *= nonUniform->value;
    return true;
}

// Scales first, then rotates, then translates: with scale 2, no rotation and translation (5, 0,
// 0), the point (1, 0, 0) lands on (7, 0, 0).
glm::mat4 Compose(const Inputs& in) {
    return glm::translate(glm::mat4(1.0f), in.translation) * glm::mat4_cast(in.rotation) *
           glm::scale(glm::mat4(1.0f), in.scale);
}

bool Local(World& world, Entity entity, glm::mat4& out) {
    Inputs in;
    if (!ReadInputs(world, entity, in)) return false;
    out = Compose(in);
    return true;
}

// Bit for bit, so a matrix cached from equal inputs is the one they would compose to.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0.0 and -0.0 differ, which costs a needless recompute at worst, while a
    // NaN with the same bits counts as equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Recurses up the parent chain without writing to any component. A dead parent, or reaching
// MaxDepth, ends the chain and the entity counts as a root.
glm::mat4 WorldOf(World& world, Entity entity, int depth) {
    glm::mat4 local(1.0f);
    const bool composed = Local(world, entity, local);
    const Parent* parent = world.Get<Parent>(entity);
    if (parent != nullptr && depth < MaxDepth && world.IsAlive(parent->value)) {
        if (!composed)
            if (const LocalToParent* set = world.Get<LocalToParent>(entity)) local = set->value;
        return WorldOf(world, parent->value, depth + 1) * local;
    }
    // A root without inputs was positioned by hand, so its stored matrix is the answer.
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
        // Absolute values keep turned or mirrored axes from cancelling out: a quarter turn about z
        // makes half sizes (1, 2, 3) into (2, 1, 3).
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
            // Composed inputs overwrite LocalToParent; without them, the value set there by hand
            // is used as the local matrix.
            if (composed) toParent->value = local;
            local = toParent->value;
        }
        // The parent is worked out afresh, as its own LocalToWorld may not have been updated yet
        // in this loop.
        toWorld.value = hasParent ? WorldOf(world, parent->value, 1) * local : local;
    });
}

void TransformComposer::Update(World& world) {
    // When the counter wraps, old stamps could match a new pass and entries would be skipped, so
    // all are cleared and counting restarts at 1.
    if (++_pass == 0) {
        _pass = 1;
        for (Entry& entry : _entries) entry.pass = 0;
    }
    // Sized before any entry is referenced: placing a parent never moves the entries.
    if (_entries.size() < world.SlotCount()) _entries.resize(world.SlotCount());
    world.Each<LocalToWorld>([&](Entity entity, LocalToWorld&) { Place(world, entity, 0); });
}

glm::mat4 TransformComposer::ParentWorld(World& world, Entity parent, int depth) {
    // A parent with LocalToWorld is placed first and then read, sharing its cached result among
    // its children; one without it has no matrix to read, so its chain is walked.
    if (depth < MaxDepth && world.Has<LocalToWorld>(parent)) {
        Place(world, parent, depth);
        return world.Get<LocalToWorld>(parent)->value;
    }
    return WorldOf(world, parent, depth);
}

void TransformComposer::Place(World& world, Entity entity, int depth) {
    Entry& entry = _entries[entity.index];
    if (entry.pass == _pass) return;  // placed already, or on the way up a cycle
    // Stamped before going up to the parent, which is what ends a cycle: with A and B each other's
    // parent, placing A places B, which finds A stamped and uses the matrix A still holds.
    entry.pass = _pass;
    LocalToWorld& toWorld = *world.Get<LocalToWorld>(entity);
    const Parent* parent = world.Get<Parent>(entity);
    const bool hasParent = parent != nullptr && world.IsAlive(parent->value);
    LocalToParent* toParent = world.Get<LocalToParent>(entity);

    Inputs in;
    if (!ReadInputs(world, entity, in)) {
        // Set by hand: nothing to compare, and rare.
        entry.generation = 0;
        if (!hasParent) return;
        const glm::mat4 local = toParent != nullptr ? toParent->value : glm::mat4(1.0f);
        toWorld.value = ParentWorld(world, parent->value, depth + 1) * local;
        return;
    }
    // The generation is compared as well, since the index alone would let an entity in a reused
    // slot take over the cached matrices of the one before it.
    const bool fresh = entry.generation == entity.generation && SameBits(in, entry.inputs);
    if (!fresh) {
        entry.local = Compose(in);
        entry.inputs = in;
    }
    if (toParent != nullptr) toParent->value = entry.local;
    if (!hasParent) {
        entry.world = entry.local;
        // The cached world no longer includes a parent, so forgetting the old one forces a new
        // product if the entity is attached to it again.
        entry.parent = {};
    } else {
        const glm::mat4 parentWorld = ParentWorld(world, parent->value, depth + 1);
        if (!fresh || !(entry.parent == parent->value) || !SameBits(parentWorld, entry.parentWorld)) {
            entry.world = parentWorld * entry.local;
            entry.parentWorld = parentWorld;
            entry.parent = parent->value;
        }
    }
    entry.generation = entity.generation;
    // Written even when nothing changed, so a value put into LocalToWorld from outside does not
    // last for an entity with inputs.
    toWorld.value = entry.world;
}

}  // namespace brindle::entities
