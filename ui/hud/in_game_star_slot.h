#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class Image;
}

namespace brindle {

// The star picture inside a HUD slot. Every animation first completes the one before, so it starts
// from that one's end state.
class InGameStarUI : public scene::Component {
public:
    explicit InGameStarUI(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    void Collect();
    void Appear();
    void Disappear();

    // Whether the star can be seen (its picture is not faded out).
    bool IsShown() const;

protected:
    void Awake() override;
    void OnDestroy() override { _sequence.Kill(false); }

private:
    void ResetSequence();
    void ShowWhiteAtScaleZero();

    tween::TweenManager& _tweens;
    canvas::Image* _myImage = nullptr;
    tween::Sequence _sequence;
};

// A slot frame of the HUD. Once it has shown a star it pops on every later stage change.
class InGameStarSlot : public scene::Component {
public:
    explicit InGameStarSlot(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene.
    InGameStarUI* starUi = nullptr;

    void Collect();
    void Appear();
    void Pop();

    bool Showing() const { return _showing; }

protected:
    void OnDestroy() override { _sequence.Kill(false); }

private:
    void ResetSequence();

    tween::TweenManager& _tweens;
    tween::Sequence _sequence;
    bool _showing = false;
};

}  // namespace brindle
