#include "presentation/world/gate_portal.h"

#include "engine/render/renderer.h"
#include "generation/level_gimmick.h"
#include "presentation/background_object_dictionary.h"
#include "world/gate.h"

namespace brindle {

render::TextureHandle GatePortal::Texture() const {
    if (gate == nullptr || gate->Stage() < 0) return {};
    return BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Get(gate->Stage()));
}

void GatePortal::Awake() {
    if (renderer != nullptr) _material = renderer->CreateMaterial(portalMaterial);
}

void GatePortal::LateUpdate() {
    // A gate is linked in the frame it is made, after its components woke: the material takes the
    // picture here, once, since a gate's stage never changes afterwards.
    const render::TextureHandle texture = Texture();
    if (renderer == nullptr || texture == _shown) return;
    if (render::MaterialDesc* material = renderer->EditMaterial(_material)) {
        material->SetTexture(render::properties::MainTexture(), texture);
    }
    _shown = texture;
}

void GatePortal::OnDestroy() {
    if (renderer != nullptr && _material.IsValid()) renderer->DestroyMaterial(_material);
    _material = {};
}

}  // namespace brindle
