#pragma once

#include <array>

#include "engine/entities/components.h"
#include "engine/render/handles.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "presentation/tiles/tile_mesh_choice.h"
#include "presentation/tiles/tile_mesh_shapes.h"

namespace brindle {

// An uploaded tile mesh with the bounds entities need.
struct TileMesh {
    render::MeshHandle handle;
    entities::RenderBounds bounds;
};

// Builds the shared tile meshes once per engine context on its first frame, then destroys its own
// object. Later game scenes of that context find the set built and only remove themselves.
class TileDataDictionary : public scene::Component {
public:
    using Triangle = tile_mesh::Triangle;

    // Set in the scene.
    TileMesh originalTileMesh;  // becomes NormalTileMesh
    float side = 1.0f;
    int roundResolution = 5;
    float thickness = 0.1f;
    float jumpRadius = 0.5f;
    float turnRadius = 0.6f;
    render::MaterialHandle tileMaterial;
    render::MaterialHandle rabbitTileMaterial;
    // The high-contrast track's marks: on track-coloured tiles, and on rabbit tiles.
    render::MaterialHandle markMaterial;
    render::MaterialHandle rabbitMarkMaterial;
    // Where the meshes are uploaded; the scene's render system's renderer when none.
    render::Renderer* renderer = nullptr;

    static const TileMesh& NormalTileMesh() { return Shared().normal; }
    static const TileMesh& LeftTurnTileMesh() { return Shared().leftTurn; }
    static const TileMesh& RightTurnTileMesh() { return Shared().rightTurn; }
    static const TileMesh& JumpStartTileMesh() { return Shared().jumpStart; }
    static const TileMesh& JumpEndTileMesh() { return Shared().jumpEnd; }
    static const TileMesh& JumpSingleTileMesh() { return Shared().jumpSingle; }
    static const TileMesh& StartTileMesh() { return Shared().start; }
    static const std::array<TileMesh, 4>& NarrowTileMeshes() { return Shared().narrow; }
    static render::MaterialHandle TileMaterial() { return Shared().tileMaterial; }
    static render::MaterialHandle RabbitTileMaterial() { return Shared().rabbitTileMaterial; }
    // The mark mesh of a kind (an invalid handle for None) and the materials marks draw with.
    static const TileMesh& MarkMesh(TileMarkKind kind) {
        return Shared().marks[static_cast<std::size_t>(kind)];
    }
    static render::MaterialHandle MarkMaterial() { return Shared().markMaterial; }
    static render::MaterialHandle RabbitMarkMaterial() { return Shared().rabbitMarkMaterial; }

    // The mesh of a choice from the rules in tile_mesh_choice.h.
    static const TileMesh& MeshFor(TileMeshChoice choice);

    static void ApplyTriangle(std::vector<std::uint32_t>& triangles, int idx, Triangle triangle) {
        tile_mesh::ApplyTriangle(triangles, idx, triangle);
    }

    // Builds the set now (what the first frame does); false when it was built already.
    bool Build(render::Renderer& target);
    // Forgets the set, as in a fresh context; the meshes stay in their renderer. For tests.
    static void Reset();

protected:
    void Start() override;

private:
    struct Set {
        TileMesh normal, leftTurn, rightTurn, jumpStart, jumpEnd, jumpSingle, start;
        std::array<TileMesh, 4> narrow{};
        std::array<TileMesh, TileMarkKinds> marks{};
        render::MaterialHandle tileMaterial, rabbitTileMaterial, markMaterial, rabbitMarkMaterial;
    };
    // The current engine context's set: it names meshes of that context's renderer.
    static Set& Shared();
};

}  // namespace brindle
