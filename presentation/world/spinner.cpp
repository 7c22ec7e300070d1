/*
 * Keeps an endless linear rotation running while enabled, driven by the game state: GameOver kills
 * the tween, and any other state starts one if none is active.
 */
#include "presentation/world/spinner.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "state/game_state.h"

namespace brindle {

void Spinner::OnEnable() {
    if (secondsPerTurn <= 0.0f) return;
    GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    _state = GameState::CurrentState().Subscribe([this](GameState::State state) {
        if (state == GameState::State::GameOver) {
            _spin.Kill();
        } else if (!_spin.IsActive()) {
            // Continues from the angle it stopped at: from 90 degrees it turns to 450, so each
            // restart of the loop joins without a jump.
            Spin(GetTransform().LocalEulerAngles().z);
        }
    });
}

void Spinner::OnDisable() {
    _state = {};
    _spin.Kill();
}

void Spinner::Spin(float fromDegrees) {
    tween::TweenManager& manager = tweens != nullptr ? *tweens : tween::TweenManager::Main();
    _spin = manager
                .LocalRotate(GetTransform(), {0.0f, 0.0f, fromDegrees + 360.0f}, secondsPerTurn,
                             tween::RotateMode::EulerAngles)
                .SetEase(tween::Ease::Linear)
                .SetLoops(-1, tween::LoopType::Restart);
}

}  // namespace brindle
