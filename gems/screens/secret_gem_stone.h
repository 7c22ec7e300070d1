#pragma once

#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioSource;
}
namespace brindle::canvas {
class Button;
}
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// The stone that hides a revealed gem: four presses break it. A "tap here" hint comes up after
// 1.5 s without a press. Every time the stone's object becomes active it needs four hits again, so
// it must sit under a group element that deactivates it while the group is off.
class StoneBreakParticles;

class SecretGemStone : public scene::Component {
public:
    static constexpr int Hits = 4;
    static constexpr float ShowSeconds = 0.35f;
    static constexpr double HintDelaySeconds = 1.5;
    static constexpr float HintSeconds = 0.3f;
    static constexpr float ShakeSeconds = 0.15f;

    explicit SecretGemStone(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene.
    pelago::ui::UIElementGroup* stoneUiElementGroup = nullptr;
    pelago::ui::UIElementGroup* tutorialUiElementGroup = nullptr;
    canvas::Button* button = nullptr;

    void Show();
    void Hide();
    // One press on the stone.
    void Hit();

    const rx::ReadOnlyReactiveProperty<int>& HitCounter() const { return _hitCounter.AsReadOnly(); }
    rx::Observable<rx::Unit> OnStoneCrashed() const { return _onStoneCrashed.AsObservable(); }
    rx::Observable<rx::Unit> OnStoneHit() const { return _onStoneHit.AsObservable(); }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void StartHintTimer();

    tween::TweenManager& _tweens;
    rx::Subject<rx::Unit> _onStoneCrashed;
    rx::Subject<rx::Unit> _onStoneHit;
    rx::ReactiveProperty<int> _hitCounter{Hits};
    rx::Subscription _tutorialObserver;
    tween::Tween _shake;
};

// The stone's look and sound: the picture for the hits still needed, chips of rock and a hit sound
// (one of `stoneDigClip` at random) for every press, and a long shake once it breaks.
class SecretGemStoneRenderer : public scene::Component {
public:
    static constexpr float BreakShakeSeconds = 3.0f;
    static constexpr float BreakShakeStrength = 70.0f;

    explicit SecretGemStoneRenderer(tween::TweenManager& tweens = tween::TweenManager::Main())
        : _tweens(tweens) {}

    // Set in the scene.
    std::vector<canvas::Sprite> stoneSprites;
    SecretGemStone* secretGemStone = nullptr;
    canvas::Image* image = nullptr;
    audio::AudioSource* audioSource = nullptr;
    std::vector<AudioClipAsset> stoneDigClip;
    StoneBreakParticles* breakParticle = nullptr;

protected:
    void Start() override;

private:
    tween::TweenManager& _tweens;
    tween::Tween _shake;
};

}  // namespace brindle
