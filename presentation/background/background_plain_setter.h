#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::render {
class MeshRenderer;
}

namespace brindle {

// The ground plane cross-fades to the new stage's ground picture on every stage change: the new
// picture goes into the slot the plane is not showing and "_Fading" moves over to it.
class BackgroundPlainSetter : public scene::Component {
public:
    static constexpr float FadeSeconds = 0.7f;

    explicit BackgroundPlainSetter(tween::TweenManager& tweens = tween::TweenManager::Main())
        : _tweens(tweens) {}

    // Set in the scene.
    render::MeshRenderer* meshRenderer = nullptr;

    float Fading() const { return _fading; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { _fade.Kill(false); }

private:
    void SetFading(float fading);

    tween::TweenManager& _tweens;
    render::PropertyId _fadingId;
    render::PropertyId _mainTexId;
    render::PropertyId _mainTex2Id;
    bool _pingpong = false;
    float _fading = 0.0f;
    tween::Tween _fade;
};

}  // namespace brindle
