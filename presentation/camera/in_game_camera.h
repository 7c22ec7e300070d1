#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "presentation/camera/camera_rig_settings.h"
#include "presentation/camera/tap_responsive_camera_controller.h"

namespace brindle::scene {
class GameObject;
}
namespace brindle::tween {
class TweenManager;
}
namespace brindle::vcam {
class VirtualCamera;
}

namespace brindle {

class IPlayer;

// The camera rig of the game-play scene. It follows the runner and eases towards three targets,
// roll of the rig, orientation of the gameplay virtual camera and that camera's field of view,
// which the stage's tap-responsive controller decides. Each change of a target restarts its tween
// from where the camera is. In a window narrower than `framing.referenceAspect` it stands farther
// back along its view, so the track ahead fits across the window as it does in a wide one. With
// reduced motion (MotionSetting) the camera keeps the stage's own
// view: no roll, no tilt, and only the field of view the stage starts with, never a tap's zoom.
class InGameCamera : public scene::Component {
public:
    // Scene values.
    vcam::VirtualCamera* vCam = nullptr;        // the gameplay virtual camera, under the rig
    scene::GameObject* playerObject = nullptr;  // the runner's object, followed every frame
    const IPlayer* player = nullptr;            // the runner model on it (PlayerObject's Player)
    tween::TweenManager* tweens = nullptr;      // none: TweenManager::Main()
    InGameCameraTweens tweenSettings;
    PortraitFraming framing;
    std::function<float()> viewAspect;  // the window's width over its height; none: never dollied

    void SetTargetRotation(float rot) { _targetRotation.SetValue(rot); }
    void SetTargetFOV(float size) { _targetFOV.SetValue(size); }
    void SetTargetVCamRotation(const glm::vec3& rot) { _targetVCamRotation.SetValue(rot); }

    const rx::ReadOnlyReactiveProperty<float>& TargetRotation() const { return _targetRotation.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<float>& TargetFOV() const { return _targetFOV.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<glm::vec3>& TargetVCamRotation() const {
        return _targetVCamRotation.AsReadOnly();
    }

    bool PlayerIsAlive() const { return _playerIsDead && !_playerIsDead->Value(); }
    void FollowPlayer();

    // The controller of the current stage; none before the first frame.
    const TapResponsiveCameraController* CameraController() const { return _cameraController.get(); }
    float Height() const { return _height; }
    // How far back the camera stands for the window's shape: 1 in a wide window.
    float Dolly() const { return _dolly; }
    static float DollyFor(float aspect, const PortraitFraming& framing);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnLevel(int level);
    tween::TweenManager& Tweens() const;
    void ShowRotation();
    void ShowVCamRotation();
    void ShowFOV();
    void FrameForTheWindow();
    glm::vec2 LeadTarget(glm::vec2 runner) const;

    rx::ReactiveProperty<float> _targetRotation{0.0f};
    rx::ReactiveProperty<float> _targetFOV{8.0f};
    rx::ReactiveProperty<glm::vec3> _targetVCamRotation{glm::vec3(-45.0f, 0.0f, 0.0f)};
    tween::Tween _rotationTween;
    tween::Tween _vCamRotationTween;
    tween::Tween _sizeTween;
    std::optional<rx::ReadOnlyReactiveProperty<bool>> _playerIsDead;
    std::unique_ptr<TapResponsiveCameraController> _cameraController;
    float _height = 0.0f;
    float _dolly = 1.0f;
    glm::vec2 _lead{0.0f};  // where the camera aims ahead of the runner, in the track plane
    bool _leading = false;
    glm::vec3 _restingVCamPosition{0.0f};  // the gameplay camera's place under the rig, in a wide window
    bool _reduced = false;
    glm::vec3 _restingVCamRotation{0.0f};  // the gameplay camera's own pose, from the scene
    float _stageFOV = 0.0f;                // the field of view the current stage starts with
};

}  // namespace brindle
