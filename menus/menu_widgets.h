#pragma once

#include <glm/vec4.hpp>

#include "engine/canvas/graphic.h"
#include "engine/core/frame_loop.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::scene {
class Transform;
}

namespace brindle {

// Press feedback: the button shrinks a little while held and springs back when let go.
class ElasticButton : public scene::Component {
public:
    static constexpr float PressedScale = 0.9f;
    static constexpr float PressSeconds = 0.15f;
    static constexpr float ReleaseSeconds = 0.5f;

    explicit ElasticButton(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

protected:
    void Start() override;

private:
    void ScaleTo(float scale, float seconds, bool elastic);

    tween::TweenManager& _tweens;
    float _originalScale = 1.0f;
    tween::Tween _tween;
};

// A squash-and-stretch that repeats every second until stopped, to draw the eye to an image.
class ImageEmphasizer : public scene::Component {
public:
    static constexpr float PauseSeconds = 1.0f;

    explicit ImageEmphasizer(tween::TweenManager& tweens = tween::TweenManager::Main(),
                             core::FrameLoop& loop = core::MainLoop())
        : _tweens(tweens), _loop(loop) {}

    void Emphasize();
    void StopEmphasize();
    bool IsEmphasizing() const { return _sequence.IsActive() || _timer.IsActive(); }
    // Emphasises exactly while `on` holds, for the component's life (the turtle button's falls).
    void EmphasizeWhile(const rx::ReadOnlyReactiveProperty<bool>& on);

protected:
    void OnDestroy() override;

private:
    tween::TweenManager& _tweens;
    core::FrameLoop& _loop;
    tween::Sequence _sequence;
    rx::Subscription _timer;
};

// The look of an on/off switch: the jewel's picture and place, and the bar's colour.
class JewelToggle : public scene::Component {
public:
    canvas::Image* jewel = nullptr;
    canvas::Sprite jewelOn;
    canvas::Sprite jewelOff;
    scene::Transform* onPoint = nullptr;
    scene::Transform* offPoint = nullptr;
    canvas::Image* bar = nullptr;
    glm::vec4 barOn{1.0f};
    glm::vec4 barOff{1.0f};

    void SetGraphic(bool on);

protected:
    void Start() override;
};

}  // namespace brindle
