#pragma once

#include "engine/rx/reactive_property.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class Image;
class RectTransform;
class Text;
}  // namespace brindle::canvas

namespace brindle {

// The finger of the in-game tutorial: it taps while a tap would be taken, and stands still while
// input is held, with a cross far from the tile (do not tap yet) or the ready label close to it.
// Its animations run on real time, so they go on while the game is frozen.
class TutorialFinger : public scene::Component {
public:
    explicit TutorialFinger(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene.
    canvas::Image* _fingerImage = nullptr;
    canvas::Image* _xImage = nullptr;
    canvas::Text* _readyImage = nullptr;
    float _speedFactor = 1.0f;

    void SetCloseToTarget(bool close) { _closeToTarget.SetValue(close); }
    void ResetPositions();
    void ShowTouch();
    void ShowReady();
    void ShowHoldInput();

    bool IsTapping() const { return _tapping; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _tweeningSequence.Kill(false); }

private:
    void Follow(bool hold, bool close);
    void FingerToOrigin();

    tween::TweenManager& _tweens;
    tween::Sequence _tweeningSequence;
    rx::ReactiveProperty<bool> _closeToTarget{false};
    rx::Subscription _observeInputHold;
    rx::Subscription _observeClose;
    bool _tapping = false;
};

// The same tapping finger for screens outside the run, on its own rectangle.
class OutGameTutorialFinger : public scene::Component {
public:
    explicit OutGameTutorialFinger(tween::TweenManager& tweens = tween::TweenManager::Main())
        : _tweens(tweens) {}

    float _speedFactor = 1.0f;

    bool IsPlaying() const { return _tweeningSequence.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override { _tweeningSequence.Kill(false); }

private:
    void Play();

    tween::TweenManager& _tweens;
    tween::Sequence _tweeningSequence;
};

// A finger that presses and swipes sideways, over and over, to show a swipe.
class TutorialSwipeFinger : public scene::Component {
public:
    explicit TutorialSwipeFinger(tween::TweenManager& tweens = tween::TweenManager::Main())
        : _tweens(tweens) {}

    void StartPlaying() { PlaySequence(); }
    void StopPlaying();
    void PlaySequence();

    bool IsPlaying() const { return _sequence.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override { _sequence.Kill(false); }

private:
    tween::TweenManager& _tweens;
    tween::Sequence _sequence;
    canvas::RectTransform* _rectTransform = nullptr;
    canvas::Image* _image = nullptr;
};

}  // namespace brindle
