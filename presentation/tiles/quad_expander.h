#pragma once

#include "engine/render/mesh.h"

namespace brindle {

// Authoring tool: gives a flat outline mesh a thickness. Never runs in play, so it is a plain
// function over mesh data rather than a scene component.
struct QuadExpander {
    float thickness = 0.1f;
    render::MeshData originalMesh;

    // The source moved to -thickness/2 and again to +thickness/2 (reversed winding), joined by side
    // triangles along the outline in index order. Partial triangles in the source are ignored.
    render::MeshData Expand() const;
};

}  // namespace brindle
