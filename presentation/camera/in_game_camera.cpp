#include "presentation/camera/in_game_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/vcam/virtual_camera.h"
#include "state/level.h"
#include "state/motion_setting.h"
#include "track/i_player.h"
#include "track/tile.h"

namespace brindle {

tween::TweenManager& InGameCamera::Tweens() const {
    return tweens ? *tweens : tween::TweenManager::Main();
}

void InGameCamera::Start() {
    if (player) _playerIsDead.emplace(player->IsDead());
    _height = GetTransform().Position().z;
    if (vCam != nullptr) {
        _restingVCamRotation = vCam->GetTransform().LocalEulerAngles();
        _restingVCamPosition = vCam->GetTransform().LocalPosition();
        _stageFOV = vCam->fieldOfView;
    }
    _reduced = MotionSetting::Reduced();

    // The stage's controller sets the targets first, so the subscriptions below start from its pose.
    Level::Current().Subscribe([this](const int& level) { OnLevel(level); }).AddTo(Lifetime());

    _targetRotation.Subscribe([this](const float&) { ShowRotation(); }).AddTo(Lifetime());
    if (vCam == nullptr) {
        core::LogWarning(
            "InGameCamera::Start(): no vCam set in the scene; tilt and field of view stay still");
        return;
    }
    _targetVCamRotation.Subscribe([this](const glm::vec3&) { ShowVCamRotation(); }).AddTo(Lifetime());
    _targetFOV.Subscribe([this](const float&) { ShowFOV(); }).AddTo(Lifetime());
    MotionSetting::ReducedProperty()
        .Subscribe([this](const bool& reduced) {
            if (reduced == _reduced) return;
            _reduced = reduced;
            ShowRotation();
            ShowVCamRotation();
            ShowFOV();
        })
        .AddTo(Lifetime());
}

void InGameCamera::ShowRotation() {
    const float rot = _reduced ? TapResponsiveRotation::NormalRotation : _targetRotation.Value();
    _rotationTween.Kill();
    const TargetTween& t = tweenSettings.rotationTween;
    _rotationTween = Tweens()
                         .Rotate(GetTransform(), {0.0f, 0.0f, rot}, t.duration, tween::RotateMode::Shortest)
                         .SetEase(t.ease);
}

void InGameCamera::ShowVCamRotation() {
    if (vCam == nullptr) return;
    const glm::vec3 rot = _reduced ? _restingVCamRotation : _targetVCamRotation.Value();
    _vCamRotationTween.Kill();
    const TargetTween& t = tweenSettings.vCamRotationTween;
    // Local, so the tilt turns inside the rig's roll.
    _vCamRotationTween = Tweens()
                             .LocalRotate(vCam->GetTransform(), rot, t.duration, tween::RotateMode::Shortest)
                             .SetEase(t.ease);
}

void InGameCamera::ShowFOV() {
    if (vCam == nullptr) return;
    const float size = _reduced ? _stageFOV : _targetFOV.Value();
    _sizeTween.Kill();
    const TargetTween& t = tweenSettings.sizeTween;
    vcam::VirtualCamera* lens = vCam;
    _sizeTween = Tweens()
                     .To([lens] { return lens->fieldOfView; }, [lens](float v) { lens->fieldOfView = v; },
                         size, t.duration)
                     .SetEase(t.ease)
                     .SetTarget(lens->Object());
}

void InGameCamera::OnLevel(int level) {
    if (_cameraController) _cameraController->StopControl();
    _cameraController = CreateCameraController(level);
    if (_cameraController) _cameraController->StartControl(*this);
    // Whatever the controller set on taking over is the stage's own view.
    _stageFOV = _targetFOV.Value();
    if (_reduced) ShowFOV();
}

float InGameCamera::DollyFor(float aspect, const PortraitFraming& framing) {
    if (!(aspect > 0.0f)) return 1.0f;
    return std::clamp(framing.referenceAspect / aspect, 1.0f, std::max(1.0f, framing.maxDolly));
}

void InGameCamera::FrameForTheWindow() {
    if (!viewAspect) return;
    const float dolly = DollyFor(viewAspect(), framing);
    if (dolly == _dolly) return;
    _dolly = dolly;
    // Back along the view: the rig's height and the camera's offset under it grow together, so the
    // runner stays where the camera looks. Set only on a change of shape, so a shake of the
    // camera's place in between is left alone.
    if (vCam != nullptr) vCam->GetTransform().SetLocalPosition(_restingVCamPosition * _dolly);
    if (!PlayerIsAlive()) {
        glm::vec3 at = GetTransform().Position();
        at.z = _height * _dolly;
        GetTransform().SetPosition(at);
    }
}

void InGameCamera::LateUpdate() {
    FrameForTheWindow();
    if (PlayerIsAlive()) FollowPlayer();
}

glm::vec2 InGameCamera::LeadTarget(glm::vec2 runner) const {
    const Tile* tile = player ? player->TileSteppingOn().Value() : nullptr;
    const float share = std::clamp(framing.lead * (_dolly - 1.0f), 0.0f, 1.0f);
    if (tile == nullptr || share <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 sum(0.0f);
    int count = 0;
    for (const Tile* ahead = tile->Next; ahead != nullptr && count < framing.leadTiles; ahead = ahead->Next) {
        sum += ahead->Position;
        ++count;
    }
    if (count == 0) return glm::vec2(0.0f);
    return (sum / static_cast<float>(count) - runner) * share;
}

void InGameCamera::FollowPlayer() {
    if (playerObject == nullptr) return;
    const glm::vec3 runner = playerObject->GetTransform().Position();
    const glm::vec2 target = LeadTarget(glm::vec2(runner));
    const float dt = core::MainLoop().GetClock().DeltaTime();
    if (!_leading) {
        _lead = target;
        _leading = true;
    } else if (framing.leadSeconds > 0.0f) {
        _lead += (target - _lead) * (1.0f - std::exp(-dt / framing.leadSeconds));
    } else {
        _lead = target;
    }
    GetTransform().SetPosition(runner + glm::vec3(_lead, _height * _dolly));
}

void InGameCamera::OnDestroy() {
    if (_cameraController) _cameraController->StopControl();
    _cameraController.reset();
    // The tweens are bound to the rig and vCam objects and end with them; the tween manager may
    // already be gone when the scene is torn down, so they are not touched here.
}

}  // namespace brindle
