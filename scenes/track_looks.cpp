#include "scenes/track_looks.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/frame_loop.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/scene/game_object.h"
#include "world/gate.h"

namespace brindle {
namespace {

float GameDelta() { return core::MainLoop().GetClock().DeltaTime(); }

}  // namespace

void FloatingLook::Update() {
    if (bobSeconds <= 0.0f) return;
    _phase = std::fmod(_phase + GameDelta() / bobSeconds, 1.0f);
    glm::vec3 at = GetTransform().LocalPosition();
    at.z = baseZ - bobHeight * std::sin(_phase * 6.2831853f);
    GetTransform().SetLocalPosition(at);
}

void GateLook::LateUpdate() {
    if (gate == nullptr) return;
    // A gate is linked once, right after it is made; after that this only compares a handle.
    if (_shown && gate->PortalTexture() == _shownPortal) return;
    if (gate->Text().empty()) return;
    _shown = true;
    _shownPortal = gate->PortalTexture();
    if (portal != nullptr) portal->texture = _shownPortal;
    if (number != nullptr) number->text = gate->Text();
}

}  // namespace brindle
