/*
 * Swings a rect around its resting place with a tween that runs a fraction from 0 to 1. Play
 * starts the tween, SetOffset turns each fraction into a position, and OnDisable jumps to fraction
 * 1, which is the resting place.
 */
#include "ui/side_shake.h"

#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"

namespace brindle {

void SideShake::Awake() {
    _rect = Object().GetComponent<canvas::RectTransform>();
}

void SideShake::OnDisable() {
    // Hidden mid-shake (a page turned away, a screen closed): it comes back in place.
    if (!_shake.IsActive()) return;
    _shake.Kill(false);
    SetOffset(1.0f);
}

void SideShake::Play() {
    if (!_rect) return;
    // A press during a shake keeps the old resting place; reading the position mid-swing would
    // make the object drift.
    if (!_shake.IsActive()) _restPosition = _rect->AnchoredPosition();
    _shake.Kill(false);
    _fraction = 0.0f;
    _shake = tween::TweenManager::Main()
                 .To([this] { return _fraction; }, [this](float f) { SetOffset(f); }, 1.0f, seconds)
                 .SetEase(tween::Ease::Linear)
                 .SetUpdate(core::TimeDomain::Real)
                 .SetTarget(Object());
}

void SideShake::SetOffset(float fraction) {
    _fraction = fraction;
    if (!_rect) return;
    // Three sine waves under a falling line: at fraction 1/12 the first peak is 9 * 11/12 = 8.25
    // units for a width of 9.
    const float swing = std::sin(fraction * 6.2831853f * 3.0f) * (1.0f - fraction) * width;
    _rect->SetAnchoredPosition(_restPosition + glm::vec2(fraction >= 1.0f ? 0.0f : swing, 0.0f));
}

}  // namespace brindle
