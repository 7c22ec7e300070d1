#include "scenes/track_looks.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/frame_loop.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/scene/game_object.h"
#include "track/tap.h"
#include "world/gate.h"

namespace brindle {
namespace {

float GameDelta() { return core::MainLoop().GetClock().DeltaTime(); }

}  // namespace

void TapMarkerLook::Awake() {
    if (tapObject == nullptr || sprite == nullptr) return;
    Lifetime().Add(tapObject->LinkedTap().Subscribe([this](Tap* const& tap) {
        if (tap == nullptr) return;
        // The tap object is turned to the tile's direction after the turn; arrows are drawn in the
        // direction the runner comes from, so a turn marker is turned back by the turn.
        const SpriteLook* look = &jump;
        float roll = 0.0f;
        if (dynamic_cast<const LeftTap*>(tap) != nullptr) {
            look = &leftTurn;
            roll = -90.0f;
        } else if (dynamic_cast<const RightTap*>(tap) != nullptr) {
            look = &rightTurn;
            roll = 90.0f;
        }
        sprite->texture = look->texture;
        sprite->region = look->region;
        sprite->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, roll});
    }));
    Lifetime().Add(tapObject->CurrentState().Subscribe([this](const TapObject::State& state) { Show(state); }));
}

void TapMarkerLook::Show(TapObject::State state) {
    switch (state) {
        case TapObject::State::Idle:
            _clearedFor = -1.0f;
            sprite->color = idleColor;
            sprite->GetTransform().SetLocalScale(glm::vec3(idleScale));
            break;
        case TapObject::State::Next:
            _clearedFor = -1.0f;
            sprite->color = nextColor;
            sprite->GetTransform().SetLocalScale(glm::vec3(1.0f));
            break;
        case TapObject::State::Cleared:
            _clearedFor = 0.0f;
            break;
    }
}

void TapMarkerLook::Update() {
    if (sprite == nullptr || _clearedFor < 0.0f || _clearedFor > clearedSeconds) return;
    _clearedFor += GameDelta();
    const float left = 1.0f - glm::clamp(_clearedFor / clearedSeconds, 0.0f, 1.0f);
    sprite->color = glm::vec4(glm::vec3(nextColor), nextColor.a * left);
    sprite->GetTransform().SetLocalScale(glm::vec3(0.4f + 0.6f * left));
}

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
