#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/entities/world.h"

namespace brindle::entities {

// Composes LocalToWorld (and LocalToParent under a Parent) from Translation, Rotation and Scale or
// NonUniformScale. Parents are resolved up their chain, so the order of entities does not matter;
// a parent that no longer exists leaves the child placed as a root. Allocates nothing.
void UpdateTransforms(World& world);

// The same matrices as UpdateTransforms, bit for bit, but an entity whose inputs and parent's matrix
// are unchanged since the last call costs a comparison instead of a composition, and each parent is
// resolved once per call. Allocates only when the world has made new entity slots since.
class TransformComposer {
public:
    void Update(World& world);

    // What an entity's own matrix is composed from (its scales multiplied together).
    struct Inputs {
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

private:
    struct Entry {
        std::uint32_t generation = 0;  // of the entity composed here; 0: nothing cached
        std::uint32_t pass = 0;        // the call that last placed it
        Entity parent;
        Inputs inputs;
        glm::mat4 local{1.0f};
        glm::mat4 parentWorld{1.0f};
        glm::mat4 world{1.0f};
    };

    void Place(World& world, Entity entity, int depth);
    glm::mat4 ParentWorld(World& world, Entity parent, int depth);

    std::vector<Entry> _entries;  // by entity index
    std::uint32_t _pass = 0;
};

}  // namespace brindle::entities
