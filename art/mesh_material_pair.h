#pragma once

#include <glm/vec3.hpp>

#include "engine/render/handles.h"

namespace brindle {

// One background object's look, with the box its mesh fills (centre and half sizes, mesh space).
struct MeshMaterialPair {
    render::MeshHandle mesh;
    render::MaterialHandle material;
    glm::vec3 boundsCenter{0.0f};
    glm::vec3 boundsExtents{0.5f};
};

}  // namespace brindle
