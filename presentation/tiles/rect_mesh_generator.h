#pragma once

#include <glm/vec2.hpp>

#include "engine/render/handles.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace brindle {

namespace render {
class MeshRenderer;
class Renderer;
}  // namespace render

// A subdivided rectangle in the x-y plane, uploaded into its mesh renderer on its first frame.
class RectMeshGenerator : public scene::Component {
public:
    // Set in the scene.
    render::MeshRenderer* meshFilter = nullptr;  // the object's own MeshRenderer when none
    glm::ivec2 resolution{2, 2};                 // vertices along x and y, at least 2 each
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    render::Renderer* renderer = nullptr;  // the scene's render system's renderer when none

    // Builds the grid and makes it the renderer's mesh, replacing the one built before.
    void GenerateMesh();
    glm::vec2 Percent(int x, int y) const;

    // The grid as CPU data; a resolution below 2 on an axis is raised to 2 (one cell), since the
    // texture coordinates divide by resolution - 1.
    static render::MeshData BuildMesh(glm::ivec2 resolution, glm::vec2 size, glm::vec2 pivot);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    render::Renderer* Target();
    render::MeshHandle _mesh;
    render::Renderer* _meshOwner = nullptr;
};

}  // namespace brindle
