/*
 * Pointer events and observed values change how menu objects look here. Handlers are subscribed
 * for the component's lifetime and do the drawing when called. The two animated widgets keep their
 * running tween, sequence or timer in members, so a new movement first stops the old one, and they
 * run on real time.
 */
#include "menus/menu_widgets.h"

#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/toggle.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace brindle {

void ElasticButton::Start() {
    // Read before a press can shrink the button, and from x alone, since one number scales the
    // whole button: resting at 0.8, it goes to 0.72 while held and back to 0.8.
    _originalScale = GetTransform().LocalScale().x;
    auto* button = Object().GetComponent<canvas::Button>();
    if (!button) return;
    button->OnPointerDown()
        .Subscribe([this, button](const rx::Unit&) {
            if (button->interactable) ScaleTo(PressedScale * _originalScale, PressSeconds, false);
        })
        .AddTo(Lifetime());
    button->OnPointerUp()
        .Subscribe([this, button](const rx::Unit&) {
            if (button->interactable) ScaleTo(_originalScale, ReleaseSeconds, true);
        })
        .AddTo(Lifetime());
}

void ElasticButton::ScaleTo(float scale, float seconds, bool elastic) {
    // A release during the press tween takes over from where the press got to.
    _tween.Kill(false);
    _tween = _tweens.Scale(GetTransform(), scale, seconds).SetUpdate(core::TimeDomain::Real);
    if (elastic) _tween.SetEase(tween::Ease::OutElastic);
}

void ImageEmphasizer::Emphasize() {
    StopEmphasize();
    struct Step {
        glm::vec3 scale;
        float seconds;
        tween::Ease ease;
    };
    // Width and height swing opposite ways by 0.2, then 0.1, then 0.05, and settle at 1. The steps
    // add up to 0.96 s, so with the pause a new round begins about every 1.96 s.
    static constexpr Step Steps[] = {
        {{1.2f, 0.8f, 1.0f}, 0.1f, tween::Ease::OutQuad},
        {{0.8f, 1.2f, 1.0f}, 0.1f, tween::Ease::InQuad},
        {{1.1f, 0.9f, 1.0f}, 0.13f, tween::Ease::OutQuad},
        {{0.9f, 1.1f, 1.0f}, 0.13f, tween::Ease::InQuad},
        {{1.05f, 0.95f, 1.0f}, 0.15f, tween::Ease::OutQuad},
        {{0.95f, 1.05f, 1.0f}, 0.15f, tween::Ease::InQuad},
        {{1.0f, 1.0f, 1.0f}, 0.2f, tween::Ease::OutQuad},
    };
    _sequence = _tweens.CreateSequence();
    for (const Step& step : Steps)
        _sequence.Append(_tweens.Scale(GetTransform(), step.scale, step.seconds).SetEase(step.ease));
    _sequence.SetUpdate(core::TimeDomain::Real).SetTarget(Object());
    // IsEmphasizing counts this timer too, so EmphasizeWhile doesn't start a second round during
    // the pause.
    _sequence.OnComplete([this] {
        _timer = _loop.GetTimers().After(core::TimeDomain::Real, PauseSeconds, [this] { Emphasize(); });
    });
}

void ImageEmphasizer::StopEmphasize() {
    // Killing the sequence alone would leave a pending timer to start the next round.
    _sequence.Kill(false);
    _timer.Dispose();
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void ImageEmphasizer::EmphasizeWhile(const rx::ReadOnlyReactiveProperty<bool>& on) {
    on.Subscribe([this](bool emphasize) {
          if (emphasize && !IsEmphasizing()) {
              Emphasize();
          } else if (!emphasize && IsEmphasizing()) {
              StopEmphasize();
          }
      }).AddTo(Lifetime());
}

void ImageEmphasizer::OnDestroy() {
    // The timer's callback holds this component, so it must not outlive it.
    _sequence.Kill(false);
    _timer.Dispose();
}

void JewelToggle::Start() {
    auto* toggle = Object().GetComponent<canvas::Toggle>();
    if (!toggle) return;
    // The property greets with the current value, then reports every change.
    toggle->IsOnProperty().Subscribe([this](bool on) { SetGraphic(on); }).AddTo(Lifetime());
}

void JewelToggle::SetGraphic(bool on) {
    if (jewel) {
        jewel->sprite = on ? jewelOn : jewelOff;
        // Without a point for this state the picture still changes, but the jewel stays where it
        // is.
        if (scene::Transform* point = on ? onPoint : offPoint) {
            jewel->Object().SetParent(&point->Object(), false);
            jewel->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            if (auto* rect = jewel->Object().GetComponent<canvas::RectTransform>()) {
                rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
                rect->SetAnchoredPosition(glm::vec2(0.0f));
            }
        }
    }
    if (bar) bar->color = on ? barOn : barOff;
}

}  // namespace brindle
