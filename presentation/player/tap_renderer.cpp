/*
 * Drives a tap marker's plate tint, arrow opacity and scale from the tap object it watches.
 * Enabling resets the colours and subscribes to the linked tap and its state; the tap picks the
 * arrow picture, and the state either sets the resting scale or starts a half-second sequence. The
 * tweens read and write the stored colours, so a new sequence goes on from the values the last one
 * reached.
 */
#include "presentation/player/tap_renderer.h"

#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "track/tap.h"

namespace brindle {

void TapRenderer::Awake() {
    _color = render::properties::Color();
}

tween::TweenManager& TapRenderer::Tweens() const {
    return tweens != nullptr ? *tweens : tween::TweenManager::Main();
}

// The colour is kept in _markerColor even when there is no plate, because the tweens read it back
// from there.
void TapRenderer::SetMarkerColor(const glm::vec4& color) {
    _markerColor = color;
    if (meshRenderer != nullptr) meshRenderer->SetColor(_color, color);
}

void TapRenderer::SetArrowAlpha(float alpha) {
    _arrowColor.a = alpha;
    if (arrowRenderer != nullptr) arrowRenderer->color = _arrowColor;
}

// The colours are reset before subscribing, so a state delivered during subscription is not
// overwritten by the reset.
void TapRenderer::OnEnable() {
    SetMarkerColor(turnedOffColor);
    _arrowColor = glm::vec4(1.0f);
    SetArrowAlpha(1.0f);
    if (tapObject == nullptr) return;
    tapObject->LinkedTap().Subscribe([this](Tap* const& tap) { OnTap(tap); }).AddTo(_tapObserver);
    tapObject->CurrentState()
        .Subscribe([this](const TapObject::State& state) { OnState(state); })
        .AddTo(_tapObserver);
}

// Both the tweens and the subscriptions hold callbacks into this component, so both are stopped
// here.
void TapRenderer::OnDisable() {
    _seq.Kill();
    _tapObserver.Dispose();
}

// A null tap leaves the earlier picture in place. A tap that is neither left nor right gets the
// jump arrow, and the angle is written even when it is 0 so that an earlier tap's turn does not
// linger.
void TapRenderer::OnTap(const Tap* tap) {
    if (tap == nullptr || arrowRenderer == nullptr) return;
    float turn = 0.0f;
    const art::SpriteRef* picture = &jumpArrow;
    if (dynamic_cast<const LeftTap*>(tap) != nullptr) {
        picture = &leftArrow;
        turn = -90.0f;
    } else if (dynamic_cast<const RightTap*>(tap) != nullptr) {
        picture = &rightArrow;
        turn = 90.0f;
    }
    arrowRenderer->texture = picture->texture;
    arrowRenderer->region = picture->uvRect;
    arrowRenderer->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, turn});
}

void TapRenderer::OnState(TapObject::State state) {
    scene::Transform& transform = GetTransform();
    switch (state) {
        case TapObject::State::Idle:
            transform.SetLocalScale(glm::vec3(turnedOffScale));
            break;
        case TapObject::State::Next: {
            // The running sequence is stopped first, or two would write the same colours and
            // scale.
            _seq.Kill();
            tween::TweenManager& manager = Tweens();
            _seq = manager.CreateSequence();
            _seq.Join(manager
                          .To([this] { return _markerColor; },
                              [this](const glm::vec4& c) { SetMarkerColor(c); }, turnedOnColor, FadeSeconds)
                          .SetEase(tween::Ease::OutCirc));
            _seq.Join(manager
                          .To([this] { return _arrowColor.a; }, [this](float a) { SetArrowAlpha(a); }, 1.0f,
                              FadeSeconds)
                          .SetEase(tween::Ease::OutCirc));
            _seq.Join(manager.Scale(transform, 1.0f, FadeSeconds).SetEase(tween::Ease::OutCirc));
            break;
        }
        case TapObject::State::Cleared: {
            _seq.Kill();
            tween::TweenManager& manager = Tweens();
            // Only the alpha differs from the current colour, so a marker cleared halfway through
            // lighting up keeps its mixed tint while it fades.
            const glm::vec4 faded{_markerColor.r, _markerColor.g, _markerColor.b, 0.0f};
            _seq = manager.CreateSequence();
            _seq.Join(manager
                          .To([this] { return _markerColor; },
                              [this](const glm::vec4& c) { SetMarkerColor(c); }, faded, FadeSeconds)
                          .SetEase(tween::Ease::OutCirc));
            _seq.Join(manager
                          .To([this] { return _arrowColor.a; }, [this](float a) { SetArrowAlpha(a); }, 0.0f,
                              FadeSeconds)
                          .SetEase(tween::Ease::OutCirc));
            _seq.Join(manager.Scale(transform, clearScale, FadeSeconds).SetEase(tween::Ease::OutCirc));
            break;
        }
    }
}

}  // namespace brindle
