/*
 * Gives a stage's portal its number and picture: Awake creates the material, LinkStartTile writes
 * the texture into it and OnDestroy releases it, so linking must follow Awake for the picture to
 * reach the material.
 */
#include "world/gate.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "generation/level_gimmick.h"
#include "presentation/background_object_dictionary.h"
#include "track/tile_id_decoder.h"

namespace brindle {

void Gate::Awake() {
    if (renderer != nullptr) _material = renderer->CreateMaterial(portalMaterial);
}

void Gate::OnDestroy() {
    if (renderer != nullptr && _material.IsValid()) renderer->DestroyMaterial(_material);
    // Cleared so that PortalMaterial() no longer hands out the destroyed handle.
    _material = {};
}

void Gate::LinkStartTile(Tile& tile) {
    const int stage = TileIDDecoder::GetLevel(tile.Id);
    _text = std::to_string(stage + 1);
    _removeObserver = tile.OnRemove().Subscribe([this](const rx::Unit&) { Object().Destroy(); });
    _portalTexture = BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Get(stage));
    if (renderer != nullptr) {
        if (render::MaterialDesc* material = renderer->EditMaterial(_material)) {
            material->SetTexture(render::properties::MainTexture(), _portalTexture);
        }
    }
}

}  // namespace brindle
