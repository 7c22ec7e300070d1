/*
 * Two set pieces move themselves here: a picture slides along x with the roll of a camera rig,
 * read in LateUpdate, and a decoration picks a new material and x/y place at Start and each time
 * the game enters Playing.
 */
#include "presentation/background/background_decorations.h"

#include <cmath>

#include "engine/random/random.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "state/game_state.h"

namespace brindle {

using random::Random;

void BackgroundImage::Start() {
    _z = GetTransform().Position().z;
}

void BackgroundImage::LateUpdate() {
    if (!playerCameraRotator) return;
    float angle = std::fmod(playerCameraRotator->EulerAngles().z, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    // `_lastAngle` starts at -1, which no wrapped angle equals, so the first frame with a rig
    // places the picture.
    if (angle == _lastAngle) return;
    _lastAngle = angle;
    // A roll of 270 becomes -90 and gives x = -0.5; exactly 180 stays positive and gives x = 1.
    const float signedAngle = angle > 180.0f ? angle - 360.0f : angle;
    GetTransform().SetPosition({signedAngle / 180.0f, 0.0f, _z});
}

void BackgroundObject::Start() {
    Scatter();
    GameState::OnStateEnter(GameState::State::Playing)
        .Subscribe([this](GameState::State) { Scatter(); })
        .AddTo(Lifetime());
}

void BackgroundObject::Scatter() {
    if (meshRenderer && !materialCandidates.empty()) {
        const int pick = Random::RangeInt(0, static_cast<int>(materialCandidates.size()));
        meshRenderer->material = materialCandidates[static_cast<std::size_t>(pick)];
    }
    scene::Transform& transform = GetTransform();
    const float x = Random::RangeFloat(-Spread, Spread);
    const float y = Random::RangeFloat(-Spread, Spread);
    transform.SetLocalPosition({x, y, transform.LocalPosition().z});
}

}  // namespace brindle
