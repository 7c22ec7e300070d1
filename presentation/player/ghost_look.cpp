/*
 * Copies the ghost's pose onto the sprite, animator and hop late in each frame. A missing pose or
 * sprite, or a hidden ghost, ends the step early and leaves the rest as it last was.
 */
#include "presentation/player/ghost_look.h"

#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"
#include "presentation/player/player_renderer_sprite.h"
#include "presentation/player/runner_hop.h"

namespace brindle {

void GhostLook::Start() {
    _jumping = render::Animator::StringToHash("Jumping");
    _side = render::Animator::StringToHash("Side");
    _dead = render::Animator::StringToHash("Dead");
}

void GhostLook::LateUpdate() {
    if (pose == nullptr || spriteRenderer == nullptr) return;
    spriteRenderer->SetEnabled(pose->shown);
    if (!pose->shown) return;
    GetTransform().SetPosition(pose->position);

    const bool side = pose->direction != glm::ivec2(0, 1);
    // Heading (0, 1) shows the back and keeps the last facing. When the camera gives no answer for
    // a side view, positive x counts as right.
    if (side) _lookingRight = RunsRightOnScreen(pose->direction, vCam).value_or(pose->direction.x > 0);
    const float size = side ? PlayerRenderer_Sprite::SideSize : PlayerRenderer_Sprite::BackSize;
    spriteRenderer->GetTransform().SetLocalScale({size * (_lookingRight ? 1.0f : -1.0f), size, 1.0f});
    spriteRenderer->color = glm::vec4(glm::vec3(tint), tint.a * pose->opacity);
    if (animator != nullptr) {
        animator->SetBool(_side, side);
        animator->SetBool(_jumping, pose->jumping);
        animator->SetBool(_dead, pose->dead);
    }
    // Starts the hop only on the frame a jump begins, or it would restart on every frame in the
    // air.
    if (pose->jumping && !_wasJumping && !pose->dead && visual != nullptr)
        RunnerHop::Start(tween::TweenManager::Main(), *visual, pose->jumpTime, _hop);
    _wasJumping = pose->jumping;
    if (vCam != nullptr && spriteParent != nullptr)
        FaceCameraUpright(*spriteParent, &spriteRenderer->GetTransform(), *vCam, worldUp);
}

void GhostLook::OnDestroy() {
    // Stops a hop still running, so it can't go on moving the visual once this component is gone.
    _hop.Kill();
}

}  // namespace brindle
