#pragma once

#include "engine/entities/world.h"

namespace brindle::entities {

// Composes LocalToWorld (and LocalToParent under a Parent) from Translation, Rotation and Scale or
// NonUniformScale. Parents are resolved up their chain, so the order of entities does not matter;
// a parent that no longer exists leaves the child placed as a root. Allocates nothing.
void UpdateTransforms(World& world);

}  // namespace brindle::entities
