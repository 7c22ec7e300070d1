/*
 * Keeps the puff sprite visible from the moment a puff is triggered until its animation reports
 * the end, and hides it on waking so nothing shows before.
 */
#include "presentation/player/smoke_animation_player.h"

#include "engine/render/scene/sprite_renderer.h"

namespace brindle {

void SmokeAnimationPlayer::Awake() {
    _smoke = render::Animator::StringToHash("Smoke");
    if (puffRenderer != nullptr) puffRenderer->SetEnabled(false);
}

void SmokeAnimationPlayer::Play() {
    if (puffRenderer != nullptr) puffRenderer->SetEnabled(true);
    if (animator != nullptr) animator->SetTrigger(_smoke);
}

void SmokeAnimationPlayer::PuffEnded() {
    if (puffRenderer != nullptr) puffRenderer->SetEnabled(false);
}

}  // namespace brindle
