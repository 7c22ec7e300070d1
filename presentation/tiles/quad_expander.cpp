/*
 * Builds a slab from a flat mesh by duplicating its vertices along z, so vertex i of the first
 * layer pairs with vertex n + i of the second.
 */
#include "presentation/tiles/quad_expander.h"

#include "presentation/tiles/tile_mesh_shapes.h"

namespace brindle {

render::MeshData QuadExpander::Expand() const {
    const auto n = static_cast<std::uint32_t>(originalMesh.vertices.size());
    const std::size_t m = originalMesh.indices.size() - originalMesh.indices.size() % 3;
    render::MeshData mesh;
    mesh.vertices.reserve(2 * static_cast<std::size_t>(n));
    for (float offset : {-thickness * 0.5f, thickness * 0.5f}) {
        for (render::Vertex v : originalMesh.vertices) {
            v.position.z += offset;
            mesh.vertices.push_back(v);
        }
    }
    // The check on n keeps n - 1 from wrapping around when the source is empty.
    mesh.indices.reserve(2 * m + (n > 0 ? 6 * static_cast<std::size_t>(n - 1) : 0));
    mesh.indices.insert(mesh.indices.end(), originalMesh.indices.begin(),
                        originalMesh.indices.begin() + static_cast<std::ptrdiff_t>(m));
    for (std::size_t i = 0; i < m; i += 3) {
        // Swapping the last two indices makes the second layer face the opposite way.
        mesh.indices.push_back(originalMesh.indices[i] + n);
        mesh.indices.push_back(originalMesh.indices[i + 2] + n);
        mesh.indices.push_back(originalMesh.indices[i + 1] + n);
    }
    // Two triangles join each pair of consecutive vertices: l = 1 with n = 4 gives (1, 5, 4) and
    // (1, 4, 0).
    for (std::uint32_t l = 1; l < n; ++l) {
        mesh.indices.insert(mesh.indices.end(), {l, n + l, n + l - 1});
        mesh.indices.insert(mesh.indices.end(), {l, n + l - 1, l - 1});
    }
    tile_mesh::RecalculateNormals(mesh);
    return mesh;
}

}  // namespace brindle
