/*
 * Switches a virtual camera between two priorities from one on/off property in session state, and
 * keeps that camera over the living runner at the height read in Start.
 */
#include "presentation/camera/bird_eye_cam.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/vcam/virtual_camera.h"
#include "state/session.h"
#include "track/i_player.h"

namespace brindle {

namespace {

struct BirdEye {
    rx::ReactiveProperty<bool> on{false};
};

}  // namespace

rx::ReactiveProperty<bool>& BirdEyeCam::BirdEyeState() {
    return GameSession::Get<BirdEye>().on;
}

const rx::ReadOnlyReactiveProperty<bool>& BirdEyeCam::BirdEyeOn() {
    return BirdEyeState().AsReadOnly();
}

void BirdEyeCam::ToggleBirdEye() {
    BirdEyeState().SetValue(!BirdEyeState().Value());
}

void BirdEyeCam::TurnOffBirdEye() {
    BirdEyeState().SetValue(false);
}

void BirdEyeCam::Start() {
    BirdEyeState()
        .Subscribe([this](const bool& on) {
            if (vCam) vCam->priority = on ? onPriority : offPriority;
        })
        .AddTo(Lifetime());
    // LateUpdate writes this height back each frame while the runner lives, so the object's z must
    // be set before Start.
    _height = GetTransform().Position().z;
    if (player) _playerIsDead.emplace(player->IsDead());
}

void BirdEyeCam::LateUpdate() {
    // Once the runner is dead the position is left alone, so LevelBirdEyeCam's placement over the
    // whole stage holds.
    if (!_playerIsDead || _playerIsDead->Value() || playerObject == nullptr) return;
    GetTransform().SetPosition(playerObject->GetTransform().Position() +
                               glm::vec3(followOffset.x, followOffset.y, _height));
}

}  // namespace brindle
