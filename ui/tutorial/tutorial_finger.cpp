/*
 * Animates three tutorial fingers with tween sequences on real time. Each loop is a sequence whose
 * completion calls the method that built it, so killing the stored sequence is what stops it.
 * TutorialFinger chooses between tapping and resting in Follow, fed by the input hold and by
 * closeness to the target. The other two loop without such a choice: one taps from the moment it
 * is enabled, the other swipes between PlaySequence and StopPlaying.
 */
#include "ui/tutorial/tutorial_finger.h"

#include <glm/vec3.hpp>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "runner/player_object.h"

namespace brindle {

using core::TimeDomain;
using tween::Ease;

namespace {

// Axis 0 is x and 1 is y. The setter reads the position afresh on each step, so the other axis
// keeps whatever value it has by then. The rect is held as a plain pointer and must outlive the
// tween.
tween::Tween AnchoredTo(tween::TweenManager& tweens, canvas::RectTransform* rect, int axis, float value,
                        float seconds) {
    return tweens.To([rect, axis] { return rect->AnchoredPosition()[axis]; },
                     [rect, axis](float v) {
                         glm::vec2 p = rect->AnchoredPosition();
                         p[axis] = v;
                         rect->SetAnchoredPosition(p);
                     },
                     value, seconds);
}

// One press of the tapping finger on `rect`, then `again` when it is done.
tween::Sequence TapSequence(tween::TweenManager& tweens, scene::GameObject& finger, float speedFactor) {
    auto* rect = finger.GetComponent<canvas::RectTransform>();
    scene::Transform& transform = finger.GetTransform();
    tween::Sequence s = tweens.CreateSequence();
    if (rect) s.Append(AnchoredTo(tweens, rect, 1, 100.0f, 0.3f / speedFactor).SetEase(Ease::OutQuad));
    s.Join(tweens.Scale(transform, {1.1f, 0.9f, 1.0f}, 0.3f / speedFactor).SetEase(Ease::OutQuad));
    if (rect) s.Append(AnchoredTo(tweens, rect, 1, 0.0f, 0.5f / speedFactor).SetEase(Ease::OutQuad));
    // Joined to the fall, which takes 0.5 s, so the finger has its normal shape back after 0.3 s,
    // before it lands. A speed factor of 2 halves both times.
    s.Join(tweens.Scale(transform, 1.0f, 0.3f / speedFactor).SetEase(Ease::OutQuad));
    // Looping is left to the caller, which sets its own completion on the returned sequence.
    s.SetUpdate(TimeDomain::Real).SetTarget(finger);
    return s;
}

}  // namespace

void TutorialFinger::OnEnable() {
    _observeInputHold = PlayerObject::HoldInput().Subscribe(
        [this](const bool& hold) { Follow(hold, _closeToTarget.Value()); });
    // The first value is skipped because the subscription above has already passed the current
    // closeness to Follow.
    _observeClose = _closeToTarget.AsReadOnly().AsObservable().Skip(1).Subscribe(
        [this](const bool& close) { Follow(PlayerObject::HoldInput().Value(), close); });
}

void TutorialFinger::OnDisable() {
    // The subscriptions go first, so no change can start a new tap after the kill. Clearing
    // _tapping lets Follow start one when the finger is enabled again.
    _observeInputHold.Dispose();
    _observeClose.Dispose();
    _tweeningSequence.Kill(false);
    _tapping = false;
}

void TutorialFinger::Follow(bool hold, bool close) {
    if (_xImage) _xImage->Object().SetActive(hold && !close);
    if (_readyImage) _readyImage->Object().SetActive(hold && close);
    // A change of closeness while the finger is already tapping does not restart the press
    // halfway.
    if (hold) {
        ResetPositions();
    } else if (!_tapping) {
        ShowTouch();
    }
}

void TutorialFinger::FingerToOrigin() {
    if (!_fingerImage) return;
    if (auto* rect = _fingerImage->Object().GetComponent<canvas::RectTransform>())
        rect->SetAnchoredPosition({0, 0});
}

void TutorialFinger::ResetPositions() {
    _tweeningSequence.Kill(false);
    _tapping = false;
    FingerToOrigin();
    // A press killed midway leaves the finger raised and squashed, so both position and scale are
    // put back.
    if (_fingerImage) _fingerImage->GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void TutorialFinger::ShowTouch() {
    _tweeningSequence.Kill(false);
    FingerToOrigin();
    if (!_fingerImage) return;
    _tapping = true;
    _tweeningSequence = TapSequence(_tweens, _fingerImage->Object(), _speedFactor);
    _tweeningSequence.OnComplete([this] { ShowTouch(); });
}

// Blinks the ready label: shown 0.1 s, hidden 0.1 s, or five blinks a second at speed factor 1.
// The label ends each round active, ready for the next.
void TutorialFinger::ShowReady() {
    _tweeningSequence.Kill(false);
    _tapping = false;
    FingerToOrigin();
    canvas::Text* ready = _readyImage;
    tween::Sequence s = _tweens.CreateSequence();
    s.AppendInterval(0.1f / _speedFactor);
    s.AppendCallback([ready] {
        if (ready) ready->Object().SetActive(false);
    });
    s.AppendInterval(0.1f / _speedFactor);
    s.AppendCallback([ready] {
        if (ready) ready->Object().SetActive(true);
    });
    s.SetUpdate(TimeDomain::Real).SetTarget(Object());
    s.OnComplete([this] { ShowReady(); });
    _tweeningSequence = s;
}

void TutorialFinger::ShowHoldInput() {
    _tweeningSequence.Kill(false);
    _tapping = false;
    if (!_xImage) return;
    canvas::Image* x = _xImage;
    // A fade cut short leaves the cross half transparent; each round starts from opaque white.
    x->color = glm::vec4(1.0f);
    FingerToOrigin();
    if (_fingerImage) _fingerImage->GetTransform().SetLocalScale(glm::vec3(1.0f));
    tween::Sequence s = _tweens.CreateSequence();
    s.Append(
        _tweens.To([x] { return x->color.a; }, [x](float a) { x->color.a = a; }, 0.0f, 0.5f / _speedFactor)
            .SetEase(Ease::OutQuad));
    s.Append(
        _tweens.To([x] { return x->color.a; }, [x](float a) { x->color.a = a; }, 1.0f, 0.5f / _speedFactor)
            .SetEase(Ease::InQuad));
    s.SetUpdate(TimeDomain::Real).SetTarget(Object());
    s.OnComplete([this] { ShowHoldInput(); });
    _tweeningSequence = s;
}

void OutGameTutorialFinger::OnEnable() {
    Play();
}

void OutGameTutorialFinger::Play() {
    _tweeningSequence.Kill(false);
    // The press tweens to fixed values, so one started from a half-finished pose still ends at
    // scale 1.
    _tweeningSequence = TapSequence(_tweens, Object(), _speedFactor);
    _tweeningSequence.OnComplete([this] { Play(); });
}

void TutorialSwipeFinger::Awake() {
    _rectTransform = Object().GetComponent<canvas::RectTransform>();
    _image = Object().GetComponent<canvas::Image>();
    if (_image) _image->SetEnabled(false);
}

void TutorialSwipeFinger::PlaySequence() {
    _sequence.Kill(false);
    if (!_rectTransform) return;
    // Each round starts again from the lower left. It lasts 0.25 + 0.15 + 0.5 + 0.5 = 1.4 s, the
    // last half second being a rest at the right end.
    _rectTransform->SetAnchoredPosition({-150.0f, -40.0f});
    if (_image) _image->SetEnabled(true);
    tween::Sequence s = _tweens.CreateSequence();
    // InBack dips a little below the start before rising to 0, which reads as a press.
    s.Append(AnchoredTo(_tweens, _rectTransform, 1, 0.0f, 0.25f).SetEase(Ease::InBack));
    s.AppendInterval(0.15f);
    s.Append(AnchoredTo(_tweens, _rectTransform, 0, 150.0f, 0.5f).SetEase(Ease::OutQuad));
    s.AppendInterval(0.5f);
    s.SetUpdate(TimeDomain::Real).SetTarget(Object());
    s.OnComplete([this] { PlaySequence(); });
    _sequence = s;
}

void TutorialSwipeFinger::StopPlaying() {
    // The rect stays where the kill caught it; the next PlaySequence moves it back to the start.
    _sequence.Kill(false);
    if (_image) _image->SetEnabled(false);
}

}  // namespace brindle
