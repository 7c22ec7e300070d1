/*
 * Builds a grid of vertices over a rectangle, uploads it as a mesh and hands it to a mesh
 * renderer. Start runs GenerateMesh, which finds the renderer through Target, gets the data from
 * BuildMesh and remembers both the mesh and the renderer that made it. A later rebuild or
 * OnDestroy needs that pair to release the mesh.
 */
#include "presentation/tiles/rect_mesh_generator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/game_object.h"
#include "presentation/tiles/tile_mesh_shapes.h"

namespace brindle {

namespace {
glm::ivec2 Usable(glm::ivec2 resolution) {
    return glm::max(resolution, glm::ivec2(2));
}
}  // namespace

// Uses the same raised resolution as BuildMesh, so the result matches the vertex's texture
// coordinate: with 5 vertices along x, x = 1 gives 0.25. Positions outside the grid are not
// clamped.
glm::vec2 RectMeshGenerator::Percent(int x, int y) const {
    const glm::ivec2 r = Usable(resolution);
    return {static_cast<float>(x) / static_cast<float>(r.x - 1),
            static_cast<float>(y) / static_cast<float>(r.y - 1)};
}

render::MeshData RectMeshGenerator::BuildMesh(glm::ivec2 resolution, glm::vec2 size, glm::vec2 pivot) {
    if (resolution.x < 2 || resolution.y < 2)
        core::LogWarning("RectMeshGenerator::BuildMesh(): resolution below 2 on an axis; using 2 there");
    const glm::ivec2 r = Usable(resolution);
    render::MeshData mesh;
    mesh.vertices.resize(static_cast<std::size_t>(r.x) * static_cast<std::size_t>(r.y));
    // Six indices per cell: 3 by 2 vertices make 2 cells and (18 - 6) * 1 = 12 indices.
    mesh.indices.reserve(static_cast<std::size_t>(6 * r.x - 6) * static_cast<std::size_t>(r.y - 1));
    for (int k = 0; k < r.y; ++k) {
        for (int i = 0; i < r.x; ++i) {
            const int c = i + k * r.x;
            const glm::vec2 uv(static_cast<float>(i) / static_cast<float>(r.x - 1),
                               static_cast<float>(k) / static_cast<float>(r.y - 1));
            render::Vertex& v = mesh.vertices[static_cast<std::size_t>(c)];
            // The pivot is the fraction of the size that lands on the origin: size 2 with pivot
            // 0.5 spans -1 to 1.
            v.position = {size.x * (uv.x - pivot.x), size.y * (uv.y - pivot.y), 0.0f};
            v.uv = uv;
            // A cell is added from its lowest corner, so the last column and row start none.
            if (i == r.x - 1 || k == r.y - 1) continue;
            const auto u = static_cast<std::uint32_t>(c);
            const auto w = static_cast<std::uint32_t>(r.x);
            mesh.indices.insert(mesh.indices.end(), {u, u + w + 1, u + w, u, u + 1, u + w + 1});
        }
    }
    tile_mesh::RecalculateNormals(mesh);
    return mesh;
}

render::Renderer* RectMeshGenerator::Target() {
    if (renderer != nullptr) return renderer;
    if (render::RenderSystem* system = render::RenderSystem::For(Manager()))
        return &system->CurrentRenderer();
    return nullptr;
}

void RectMeshGenerator::GenerateMesh() {
    if (meshFilter == nullptr) meshFilter = Object().GetComponent<render::MeshRenderer>();
    render::Renderer* target = Target();
    if (meshFilter == nullptr || target == nullptr) {
        core::LogError(
            "RectMeshGenerator::GenerateMesh(): needs a MeshRenderer and a renderer; set them in the scene");
        return;
    }
    // The old mesh is released through the renderer that made it, as the target may have changed
    // since.
    if (_mesh.IsValid() && _meshOwner != nullptr) _meshOwner->DestroyMesh(_mesh);
    _mesh = target->CreateMesh(BuildMesh(resolution, size, pivot));
    _meshOwner = target;
    meshFilter->mesh = _mesh;
}

void RectMeshGenerator::Start() {
    GenerateMesh();
}

void RectMeshGenerator::OnDestroy() {
    if (_mesh.IsValid() && _meshOwner != nullptr) _meshOwner->DestroyMesh(_mesh);
    _mesh = {};
}

}  // namespace brindle
