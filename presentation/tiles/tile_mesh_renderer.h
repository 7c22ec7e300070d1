#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "presentation/tiles/tile_data_dictionary.h"
#include "track/tile.h"

namespace brindle {

namespace render {
class MeshRenderer;
}
class TileObject;

// Puts the tile's shared mesh on a mesh renderer of the tile object (the scene-object presenter).
class TileMeshRenderer : public scene::Component {
public:
    // Set in the scene; the object's own TileObject and MeshRenderer when none.
    TileObject* tileObject = nullptr;
    render::MeshRenderer* meshRenderer = nullptr;

    void SetScale(const Tile& tile);
    void SetMeshRenderer(const Tile& tile);
    static bool PrevTileEmpty(const Tile& tile) { return brindle::PrevTileEmpty(tile); }
    static bool NextTileEmpty(const Tile& tile) { return brindle::NextTileEmpty(tile); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    glm::vec3 _originalScale{1.0f};
};

}  // namespace brindle
