/*
 * Presents the runner as one sprite whose animation, mirror, scale and rotation follow the
 * player's state and the camera. Start subscribes to direction, death and jumping, and merges the
 * side and mirror flags into one stream that scales the sprite. Direction changes set those flags
 * through OnDirection, while LateUpdate refreshes the mirror as the view rolls and then turns the
 * picture to the camera. Two free functions hold the camera maths and keep no state.
 */
#include "presentation/player/player_renderer_sprite.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "presentation/player/runner_hop.h"
#include "runner/player_object.h"

namespace brindle {

void FaceCameraUpright(scene::Transform& spriteParent, scene::Transform* sprite,
                       const scene::Transform& camera, glm::vec3 worldUp) {
    const glm::vec3 ray = spriteParent.Position() - camera.Position();
    // With the camera closer than 0.0001 units there is no direction to normalize, so the old
    // rotation stays.
    if (glm::dot(ray, ray) < 1e-8f) return;
    const glm::vec3 view = glm::normalize(ray);
    const glm::vec3 cameraUp = camera.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    // Beyond 0.999, within about 2.6 degrees of worldUp, the look rotation has no stable sideways
    // axis, so the camera's up replaces it.
    const glm::vec3 up = std::abs(glm::dot(view, glm::normalize(worldUp))) > 0.999f ? cameraUp : worldUp;
    // The picture's face (-z) towards the camera, its x to the camera's right.
    const glm::quat facing = glm::quatLookAtLH(view, up);
    spriteParent.SetRotation(facing);
    if (sprite == nullptr) return;
    // Then roll it so its up is the camera's up.
    const glm::vec3 local = glm::inverse(facing) * cameraUp;
    // A turn by r about z takes +y to (-sin r, cos r), hence the negated x. A local up of (1, 0)
    // gives -90 degrees, which swings the picture's up onto +x.
    const float roll = std::atan2(-local.x, local.y);
    sprite->SetLocalRotation(glm::angleAxis(roll, glm::vec3(0.0f, 0.0f, 1.0f)));
}

std::optional<bool> RunsRightOnScreen(glm::ivec2 direction, const scene::Transform* camera) {
    const glm::vec3 right =
        camera != nullptr ? camera->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    // With an unrolled camera (1, 0) gives 1 and runs right, while (0, -1) gives 0 and has no
    // answer. Once the camera's right is (0, -1, 0), that same (0, -1) gives 1.
    const float screenX = glm::dot(glm::vec3(glm::vec2(direction), 0.0f), right);
    if (std::abs(screenX) < PlayerRenderer_Sprite::MirrorThreshold) return std::nullopt;
    return screenX > 0.0f;
}

void PlayerRenderer_Sprite::Start() {
    _animatorJumping = render::Animator::StringToHash("Jumping");
    _animatorSide = render::Animator::StringToHash("Side");
    _animatorDead = render::Animator::StringToHash("Dead");
    if (playerObject == nullptr) return;
    Player& player = playerObject->Player();

    playerObject->Direction()
        .Subscribe([this](const glm::ivec2& direction) { OnDirection(direction); })
        .AddTo(Lifetime());

    player.IsDead()
        .Subscribe([this](const bool& dead) {
            if (dead && animator != nullptr) animator->SetBool(_animatorDead, true);
        })
        .AddTo(Lifetime());

    rx::CombineLatest(_isSide.AsObservable(), _lookingRight.AsObservable(),
                      [](bool side, bool right) { return glm::bvec2(side, right); })
        .Subscribe([this](const glm::bvec2& look) {
            if (animator != nullptr) animator->SetBool(_animatorSide, look.x);
            if (spriteRenderer == nullptr) return;
            const float size = look.x ? SideSize : BackSize;
            // The sign of the x scale does the mirroring: a side view looking left gets (-0.75,
            // 0.75, 1).
            const float mirror = look.y ? 1.0f : -1.0f;
            spriteRenderer->GetTransform().SetLocalScale({size * mirror, size, 1.0f});
        })
        .AddTo(Lifetime());

    player.IsJumping()
        .Subscribe([this, &player](const bool& jumping) {
            if (animator != nullptr) animator->SetBool(_animatorJumping, jumping);
            if (!jumping || player.IsDead().Value()) return;
            RunnerHop::Start(tweens != nullptr ? *tweens : tween::TweenManager::Main(), GetTransform(),
                             player.JumpTime, _seq);
        })
        .AddTo(Lifetime());
}

void PlayerRenderer_Sprite::OnDirection(glm::ivec2 direction) {
    _direction = direction;
    const bool side = direction != glm::ivec2(0, 1);
    // The mirror is settled before the side flag, so the switch to the side picture comes with the
    // new mirror. If the screen gives no answer, (1, 0) looks right and other side directions look
    // left.
    if (side && !FollowScreenDirection()) _lookingRight.SetValue(direction == glm::ivec2(1, 0));
    _isSide.SetValue(side);
}

bool PlayerRenderer_Sprite::FollowScreenDirection() {
    const std::optional<bool> right = RunsRightOnScreen(_direction, vCam);
    if (!right) return false;
    // The property is written here as well as tested, so callers use the result just to learn
    // whether a fallback is needed.
    _lookingRight.SetValue(*right);
    return true;
}

void PlayerRenderer_Sprite::LateUpdate() {
    // The view keeps rolling after a turn, so the mirror is checked against it every frame.
    if (_isSide.Value()) FollowScreenDirection();
    FaceCamera();
}

void PlayerRenderer_Sprite::FaceCamera() {
    if (vCam == nullptr || spriteParent == nullptr) return;
    FaceCameraUpright(*spriteParent, spriteRenderer != nullptr ? &spriteRenderer->GetTransform() : nullptr,
                      *vCam, worldUp);
}

void PlayerRenderer_Sprite::OnDestroy() {
    _seq.Kill();
}

}  // namespace brindle
