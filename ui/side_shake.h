#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle::canvas {
class RectTransform;
}

namespace brindle {

// A "not yet" answer to a press: the object's rectangle swings sideways three times, dying away, and
// ends exactly where it rests. Runs on real time, so it also plays over a paused or frozen game.
class SideShake : public scene::Component {
public:
    float seconds = 0.35f;
    float width = 9.0f;  // canvas units either side

    void Play();
    bool IsShaking() const { return _shake.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override { _shake.Kill(false); }

private:
    void SetOffset(float fraction);

    canvas::RectTransform* _rect = nullptr;
    glm::vec2 _restPosition{0.0f};
    float _fraction = 1.0f;
    tween::Tween _shake;
};

}  // namespace brindle
