/*
 * Turns the camera's roll and the runner object's facing into shader values and animator flags.
 * Awake looks up the ids and writes the fixed scale and depth values, and Start hooks subscribers
 * to the jump state and to three reactive properties. From then on Update polls the two transforms
 * and pushes changed angles into those properties, whose subscribers write the materials and the
 * animator. Jumps take a separate path and start a hop on this object's own transform.
 */
#include "presentation/player/player_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "presentation/player/runner_hop.h"
#include "runner/player_object.h"

namespace brindle {

void PlayerRenderer::Awake() {
    _animatorJumping = render::Animator::StringToHash("Jumping");
    _animatorSide = render::Animator::StringToHash("Side");
    _materialFlip = render::PropertyId::Of("_Flip");
    _materialRotation = render::PropertyId::Of("_Rotation");
    _materialScaleX = render::PropertyId::Of("_ScaleX");
    _materialScaleY = render::PropertyId::Of("_ScaleY");
    _materialOffsetZ = render::PropertyId::Of("_OffsetZ");
    WriteFloat(sideMaterials, _materialScaleX, sideScale);
    WriteFloat(sideMaterials, _materialScaleY, sideScale);
    WriteFloat(sideMaterials, _materialOffsetZ, sideOffsetZ);
    WriteFloat(backMaterials, _materialScaleX, backScale);
    WriteFloat(backMaterials, _materialScaleY, backScale);
    WriteFloat(backMaterials, _materialOffsetZ, backOffsetZ);
}

void PlayerRenderer::WriteFloat(const std::vector<render::MaterialHandle>& materials, render::PropertyId id,
                                float value) {
    // Without a renderer the materials can't be reached, so writes are dropped; a handle that
    // yields no material is skipped and the rest still get the value.
    if (renderer == nullptr) return;
    for (render::MaterialHandle handle : materials) {
        if (render::MaterialDesc* material = renderer->EditMaterial(handle)) material->SetFloat(id, value);
    }
}

void PlayerRenderer::Start() {
    if (playerObject != nullptr) {
        Player& player = playerObject->Player();
        player.IsJumping()
            .Subscribe([this, &player](const bool& jumping) {
                if (animator != nullptr) animator->SetBool(_animatorJumping, jumping);
                // The animator flag is set before this check, so a jump reported for a dead runner
                // still reaches the animator but starts no hop.
                if (!jumping || player.IsDead().Value()) return;
                RunnerHop::Start(tweens != nullptr ? *tweens : tween::TweenManager::Main(), GetTransform(),
                                 player.JumpTime, _seq);
            })
            .AddTo(Lifetime());
    }
    _vCamRotationInRadian
        .Subscribe([this](const float& radians) {
            WriteFloat(sideMaterials, _materialRotation, -radians);
            WriteFloat(backMaterials, _materialRotation, -radians);
        })
        .AddTo(Lifetime());
    _isSide
        .Subscribe([this](const bool& side) {
            if (animator != nullptr) animator->SetBool(_animatorSide, side);
        })
        .AddTo(Lifetime());
    _lookingRight
        .Subscribe(
            [this](const bool& right) { WriteFloat(sideMaterials, _materialFlip, right ? 1.0f : 0.0f); })
        .AddTo(Lifetime());
    _started = true;
}

void PlayerRenderer::Update() {
    if (!_started) return;
    if (vCam != nullptr) {
        const float angle = vCam->LocalEulerAngles().z;
        // The flag lets the first reading through even when it is 0, which equals the initial last
        // angle.
        if (!_haveVCamAngle || angle != _lastVCamAngle) {
            _haveVCamAngle = true;
            _lastVCamAngle = angle;
            // Degrees to radians: a 90 degree roll becomes about 1.571, and the subscriber writes
            // it negated.
            _vCamRotationInRadian.SetValue(angle * 0.017453292f);
        }
    }
    if (playerObject != nullptr) {
        const float z = playerObject->GetTransform().EulerAngles().z;
        if (!_haveRunnerAngle || z != _lastRunnerAngle) {
            _haveRunnerAngle = true;
            _lastRunnerAngle = z;
            const bool side = z > SideAngle;
            // At 90 the runner is seen from the side facing left, at 270 facing right. At 30 it is
            // seen from the back and the last facing is kept.
            if (side) _lookingRight.SetValue(z > RightAngle);
            _isSide.SetValue(side);
        }
    }
}

void PlayerRenderer::OnDestroy() {
    _seq.Kill();
}

}  // namespace brindle
