/*
 * Shows each linked tile by rescaling the object and swapping the mesh on its MeshRenderer. Start
 * fills in missing references and subscribes; each non-null tile then goes through SetScale and
 * SetMeshRenderer, while a null one leaves the last look in place.
 */
#include "presentation/tiles/tile_mesh_renderer.h"

#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "world/tile_object.h"

namespace brindle {

void TileMeshRenderer::Start() {
    // Read before subscribing, because SetScale builds on it and later overwrites the live scale.
    _originalScale = GetTransform().LocalScale();
    if (tileObject == nullptr) tileObject = Object().GetComponent<TileObject>();
    if (meshRenderer == nullptr) meshRenderer = Object().GetComponent<render::MeshRenderer>();
    if (tileObject == nullptr) return;
    Lifetime().Add(tileObject->LinkedTile().Subscribe([this](Tile* tile) {
        if (tile == nullptr) return;
        SetScale(*tile);
        SetMeshRenderer(*tile);
    }));
}

void TileMeshRenderer::OnDisable() {
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void TileMeshRenderer::SetScale(const Tile& tile) {
    // A Start tile's x and y become 3 outright, but z is tripled: 0.1 gives 0.3.
    GetTransform().SetLocalScale(tile.Type == TileType::Start ? glm::vec3(3.0f, 3.0f, 3.0f * _originalScale.z)
                                                              : _originalScale);
}

void TileMeshRenderer::SetMeshRenderer(const Tile& tile) {
    if (meshRenderer == nullptr) return;
    const RendererMeshChoice choice = ChooseRendererMesh(tile);
    if (choice.power == RendererMeshChoice::Power::Off) {
        meshRenderer->SetEnabled(false);
        return;
    }
    if (choice.power == RendererMeshChoice::Power::On) meshRenderer->SetEnabled(true);
    meshRenderer->mesh = TileDataDictionary::MeshFor(choice.mesh).handle;
}

}  // namespace brindle
