#pragma once

#include <vector>

#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/render/scene/animator.h"
#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle::render {
class Renderer;
}
namespace brindle::scene {
class Transform;
}
namespace brindle::tween {
class TweenManager;
}

namespace brindle {

class PlayerObject;

// The runner drawn through side and back materials whose shader reads flip, roll and scale: the
// materials turn against the camera's roll so the runner stays upright, and the side materials flip
// for the way the runner object faces. The other runner presenter, PlayerRenderer_Sprite, is the one
// the game-play scene carries.
class PlayerRenderer : public scene::Component {
public:
    // Set in the scene.
    PlayerObject* playerObject = nullptr;
    render::Animator* animator = nullptr;
    scene::Transform* vCam = nullptr;
    float sideScale = 1.5f;
    float sideOffsetZ = 1.0f;
    float backScale = 1.7f;
    float backOffsetZ = 1.0f;
    std::vector<render::MaterialHandle> sideMaterials;
    std::vector<render::MaterialHandle> backMaterials;
    render::Renderer* renderer = nullptr;   // where the materials live
    tween::TweenManager* tweens = nullptr;  // none: TweenManager::Main()

    rx::ReadOnlyReactiveProperty<bool> IsSide() const { return _isSide.AsReadOnly(); }
    rx::ReadOnlyReactiveProperty<bool> LookingRight() const { return _lookingRight.AsReadOnly(); }
    rx::ReadOnlyReactiveProperty<float> VCamRotationInRadian() const {
        return _vCamRotationInRadian.AsReadOnly();
    }

    // The runner object's world z angle (degrees, 0 to 360) past which it is seen from the side, and
    // past which the side view faces right.
    static constexpr float SideAngle = 45.0f;
    static constexpr float RightAngle = 180.0f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WriteFloat(const std::vector<render::MaterialHandle>& materials, render::PropertyId id, float value);

    render::Animator::ParameterId _animatorJumping = 0;
    render::Animator::ParameterId _animatorSide = 0;
    render::PropertyId _materialFlip;
    render::PropertyId _materialRotation;
    render::PropertyId _materialScaleX;
    render::PropertyId _materialScaleY;
    render::PropertyId _materialOffsetZ;
    tween::Sequence _seq;
    rx::ReactiveProperty<bool> _isSide{false};
    rx::ReactiveProperty<bool> _lookingRight{false};
    rx::ReactiveProperty<float> _vCamRotationInRadian{0.0f};
    bool _started = false;
    bool _haveVCamAngle = false;
    bool _haveRunnerAngle = false;
    float _lastVCamAngle = 0.0f;
    float _lastRunnerAngle = 0.0f;
};

}  // namespace brindle
