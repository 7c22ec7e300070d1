#pragma once

#include "engine/render/handles.h"

namespace brindle {

// One background object's look.
struct MeshMaterialPair {
    render::MeshHandle mesh;
    render::MaterialHandle material;
};

}  // namespace brindle
