#pragma once

#include <glm/vec4.hpp>

#include "art/art_library.h"
#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "world/tap_object.h"

namespace brindle::render {
class MeshRenderer;
class SpriteRenderer;
}  // namespace brindle::render
namespace brindle::tween {
class TweenManager;
}

namespace brindle {

// The tap marker's look: a dim plate while its tap waits, lit and full size when the tap is next,
// fading and shrinking once it has been made or passed.
class TapRenderer : public scene::Component {
public:
    static constexpr float FadeSeconds = 0.5f;

    // Set in the scene.
    TapObject* tapObject = nullptr;
    render::MeshRenderer* meshRenderer = nullptr;  // the plate, tinted through "_Color"
    render::SpriteRenderer* arrowRenderer = nullptr;
    glm::vec4 turnedOffColor{0.55f, 0.55f, 0.58f, 1.0f};
    glm::vec4 turnedOnColor{1.0f, 0.718f, 0.012f, 1.0f};  // #FFB703
    float turnedOffScale = 0.7f;
    float clearScale = 0.3f;
    // The arrow by the kind of tap. Turn tiles face the way out of the turn, so turn arrows are turned
    // back a quarter to the way in.
    art::SpriteRef leftArrow, rightArrow, jumpArrow;
    tween::TweenManager* tweens = nullptr;  // none: TweenManager::Main()

    glm::vec4 MarkerColor() const { return _markerColor; }
    float ArrowAlpha() const { return _arrowColor.a; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnState(TapObject::State state);
    void OnTap(const Tap* tap);
    void SetMarkerColor(const glm::vec4& color);
    void SetArrowAlpha(float alpha);
    tween::TweenManager& Tweens() const;

    render::PropertyId _color;
    glm::vec4 _markerColor{1.0f};
    glm::vec4 _arrowColor{1.0f};
    rx::Lifetime _tapObserver;
    tween::Sequence _seq;
};

}  // namespace brindle
