/*
 * Waits disabled for the runner's death, then moves the target about its remembered place each
 * frame until the time is up, puts it back and disables itself again.
 */
#include "presentation/effects/fall_shake.h"

#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/scene/transform.h"
#include "runner/player_object.h"
#include "state/motion_setting.h"

namespace brindle {

glm::vec3 FallShake::Offset(float age, float seconds, float strength) {
    // Written as a negation so a NaN age also gives zero; with zero seconds it returns before the
    // division below.
    if (!(age >= 0.0f) || age >= seconds) return glm::vec3(0.0f);
    // Two unrelated quick wobbles, dying away: reads as a thud, not a sway.
    const float fade = 1.0f - age / seconds;
    // Halfway through, a strength of 0.22 has dropped to 0.055.
    const float amount = strength * fade * fade;
    return {amount * std::sin(age * 71.0f), amount * std::sin(age * 53.0f), 0.0f};
}

void FallShake::Awake() {
    // Visited every frame only while it shakes.
    SetEnabled(false);
    if (playerObject == nullptr) return;
    playerObject->Player()
        .IsDead()
        .Subscribe([this](const bool& dead) {
            if (dead) Begin();
        })
        .AddTo(Lifetime());
}

void FallShake::Begin() {
    if (target == nullptr || MotionSetting::Reduced()) return;
    _home = target->LocalPosition();
    _age = 0.0f;
    SetEnabled(true);
}

void FallShake::Update() {
    _age += core::MainLoop().GetClock().DeltaTime();
    if (_age >= seconds) {
        target->SetLocalPosition(_home);
        _age = -1.0f;
        SetEnabled(false);
        return;
    }
    // Added to the saved place, not the current one, so the jolts don't pile up.
    target->SetLocalPosition(_home + Offset(_age, seconds, strength));
}

}  // namespace brindle
