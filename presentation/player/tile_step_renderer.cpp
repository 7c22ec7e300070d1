/*
 * Fades the runner's shadow and stretches the line to its visual, both from the visual's z. Each
 * component remembers the last z it applied and skips the write while z is unchanged. Neither
 * writes anything until its Start has run.
 */
#include "presentation/player/tile_step_renderer.h"

#include <algorithm>

#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "runner/player_object.h"

namespace brindle {

// Linear between z = 0 and z = -1: z = -0.5 gives 0.5 + (0.2 - 0.5) * 0.5 = 0.35. The clamp holds
// GroundAlpha for positive z and TopAlpha beyond -1.
float TileStepRenderer::AlphaFadeAt(float z) {
    const float t = std::clamp(-z, 0.0f, 1.0f);
    return GroundAlpha + (TopAlpha - GroundAlpha) * t;
}

void TileStepRenderer::Start() {
    // The shadow's own tint: the picture's colour with the fade as its alpha.
    if (shadowRenderer != nullptr) _shadowColor = shadowRenderer->color;
    if (playerObject != nullptr) {
        playerObject->Player()
            .IsDead()
            .Subscribe([this](const bool& dead) { Object().SetActive(!dead); })
            .AddTo(Lifetime());
    }
    _started = true;
}

void TileStepRenderer::LateUpdate() {
    if (!_started || playerRendererTransform == nullptr) return;
    const float z = playerRendererTransform->Position().z;
    // _haveZ lets the first frame write even when z equals the initial _lastZ of 0.
    if (_haveZ && z == _lastZ) return;
    _haveZ = true;
    _lastZ = z;
    _alphaFade = AlphaFadeAt(z);
    if (shadowRenderer != nullptr)
        shadowRenderer->color = {_shadowColor.r, _shadowColor.g, _shadowColor.b, _alphaFade};
}

void TileStepLine::LateUpdate() {
    if (!_started || lineRenderer == nullptr || playerRendererPivot == nullptr) return;
    const float z = playerRendererPivot->LocalPosition().z;
    if (_haveZ && z == _lastZ) return;
    _haveZ = true;
    _lastZ = z;
    lineRenderer->SetPosition(1, {0.0f, 0.0f, z});
}

}  // namespace brindle
