#pragma once

#include <array>
#include <glm/vec4.hpp>

#include "engine/entities/components.h"
#include "engine/render/mesh.h"
#include "presentation/tiles/tile_mesh_choice.h"

namespace brindle {

// The numbers every generated tile slab is built from.
struct TileMeshParameters {
    float side = 1.0f;
    int roundResolution = 5;
    float thickness = 0.1f;
    float jumpRadius = 0.5f;
    float turnRadius = 0.6f;

    // Half the diagonal: a corner with this radius is the square's sharp corner.
    float TipRadius() const { return side * 0.5f * 1.4142135f; }
};

// Pure mesh builders behind TileDataDictionary; each returns CPU data with normals computed.
// The face towards the camera (-z) is cream, the far face a shade darker, so the sides shade from
// one to the other while the vertex layout stays the documented one.
namespace tile_mesh {

// Three vertex indices of one triangle.
struct Triangle {
    int a = 0, b = 0, c = 0;
};
// Writes a, b, c at idx, idx + 1 and idx + 2; the caller sizes `triangles`.
void ApplyTriangle(std::vector<std::uint32_t>& triangles, int idx, Triangle triangle);

// Vertices per face of a rounded slab: 4R + 5 (a centre and R + 1 rim points per corner).
int VerticesPerFace(int roundResolution);

// A slab whose corners 0..3 (+x+y, -x+y, -x-y, +x-y) are arcs of the given radii about the centre.
// Radii are clamped to [side / 2, TipRadius] and the resolution to at least 1, since outside those
// the arc angles are undefined; either is logged.
render::MeshData RoundedSlab(const TileMeshParameters& parameters, std::array<float, 4> radii, glm::vec4 top,
                             glm::vec4 side);

// The 8-vertex, 36-index box; vertices 4..7 are the face towards the camera.
render::MeshData Box(float width, float height, float thick, glm::vec4 top, glm::vec4 side);

// The flat mark of a special tile (see TileMarkKind), a hair above the top face of a tile of that
// side and thickness, facing the camera on both sides, in `color`; empty for None.
render::MeshData Mark(TileMarkKind kind, float side, float thick, glm::vec4 color);

// Area-weighted vertex normals from the triangles (shared vertices shade smoothly).
void RecalculateNormals(render::MeshData& mesh);

// The mesh's axis-aligned bounds in its own space.
entities::RenderBounds Bounds(const render::MeshData& mesh);

}  // namespace tile_mesh

}  // namespace brindle
