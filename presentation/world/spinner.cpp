/*
 * Runs a linear, repeating rotation tween while the component is enabled and kills it on disable.
 */
#include "presentation/world/spinner.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"

namespace brindle {

void Spinner::OnEnable() {
    if (secondsPerTurn <= 0.0f) return;
    tween::TweenManager& manager = tweens != nullptr ? *tweens : tween::TweenManager::Main();
    // Starting from zero hides the loop's restart, since 360 degrees looks the same as 0.
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    _spin =
        manager
            .LocalRotate(GetTransform(), {0.0f, 0.0f, 360.0f}, secondsPerTurn, tween::RotateMode::EulerAngles)
            .SetEase(tween::Ease::Linear)
            .SetLoops(-1, tween::LoopType::Restart);
}

void Spinner::OnDisable() {
    _spin.Kill();
}

}  // namespace brindle
