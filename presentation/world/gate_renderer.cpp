#include "presentation/world/gate_renderer.h"

#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "presentation/world/gate_portal.h"
#include "world/gate.h"

namespace brindle {

void GateRenderer::LateUpdate() {
    // A gate is linked in the frame it is made, after its components woke, so the look is copied
    // here; the copy happens once, since the gate's text never changes afterwards.
    if (gate == nullptr) return;
    if (text != nullptr && text->text != gate->Text()) text->text = gate->Text();
    if (portalRenderer != nullptr && portal != nullptr) portalRenderer->texture = portal->Texture();
}

}  // namespace brindle
