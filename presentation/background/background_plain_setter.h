#pragma once

#include <array>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "generation/level_gimmick.h"

namespace brindle::render {
class MeshRenderer;
}

namespace brindle {

// The ground plane cross-fades to the new stage's ground picture on every stage change: the new
// picture goes into the slot the plane is not showing and "_Fading" moves over to it. With the
// high-contrast track on, the pictures are the worlds' high-contrast grounds, swapped at once when
// the setting changes.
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
    void ShowIn(int slot, LevelGimmick::Gimmick gimmick);

    tween::TweenManager& _tweens;
    render::PropertyId _fadingId;
    render::PropertyId _mainTexId;
    render::PropertyId _mainTex2Id;
    bool _pingpong = false;
    // The world each slot shows, so a change of the contrast setting can draw both again.
    std::array<LevelGimmick::Gimmick, 2> _slotGimmicks{LevelGimmick::Gimmick::Basic,
                                                       LevelGimmick::Gimmick::Basic};
    std::array<bool, 2> _slotUsed{false, false};
    float _fading = 0.0f;
    tween::Tween _fade;
};

}  // namespace brindle
