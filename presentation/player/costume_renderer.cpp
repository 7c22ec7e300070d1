/*
 * Dresses the runner in an overlay that follows a mode flag. Follow, called from each Start, wires
 * two separate things: the side and back pictures react to the flag and view at once, while the
 * root around them waits for the smoke's view change. Death hides the root and blocks later
 * switches for good.
 */
#include "presentation/player/costume_renderer.h"

#include <glm/vec2.hpp>

#include "engine/scene/game_object.h"
#include "presentation/player/player_renderer_sprite.h"
#include "presentation/player/smoke_animation_player.h"
#include "runner/player_object.h"

namespace brindle {

void CostumeRenderer::Follow(rx::ReadOnlyReactiveProperty<bool> mode, bool handleFirstValue,
                             scene::GameObject* root, scene::GameObject* side, scene::GameObject* back) {
    _root = root;
    if (playerRenderer != nullptr) {
        rx::CombineLatest(mode.AsObservable(), playerRenderer->IsSide().AsObservable(),
                          [](bool on, bool sideView) { return glm::bvec2(on, sideView); })
            .Subscribe([side, back](const glm::bvec2& look) {
                // At most one picture is active, and with the mode off neither is.
                if (back != nullptr) back->SetActive(look.x && !look.y);
                if (side != nullptr) side->SetActive(look.x && look.y);
            })
            .AddTo(Lifetime());
    }

    // Skips the value delivered on subscribing; the block below deals with that one when asked to.
    mode.AsObservable().Skip(1).Subscribe([this](const bool& on) { SwitchUnderSmoke(on); }).AddTo(Lifetime());
    if (handleFirstValue) {
        if (mode.Value()) {
            SwitchUnderSmoke(true);
        } else if (_root != nullptr) {
            // A mode that starts off has nothing to change in view, so the root is hidden without
            // a puff.
            _root->SetActive(false);
        }
    }

    if (playerObject != nullptr) {
        playerObject->Player()
            .IsDead()
            .Subscribe([this](const bool& dead) {
                if (!dead) return;
                _dead = true;
                // A change still waiting for its puff would dress a runner that has already fallen.
                _pendingSwitch.Dispose();
                if (_root != nullptr) _root->SetActive(false);
            })
            .AddTo(Lifetime());
    }
}

void CostumeRenderer::SwitchUnderSmoke(bool on) {
    if (_dead || smokeAnimationPlayer == nullptr) return;
    // Subscribed before Play so that a change signalled straight away is not missed; First limits
    // it to one switch per request.
    _pendingSwitch = smokeAnimationPlayer->OnItemViewChanged().First().Subscribe([this, on](const rx::Unit&) {
        if (_root != nullptr) _root->SetActive(on);
    });
    smokeAnimationPlayer->Play();
}

void RabbitRenderer::Start() {
    if (playerObject == nullptr) return;
    Follow(playerObject->Player().IsRabbit(), false, rabbitRenderer, rabbitSide, rabbitBack);
}

void TurtleRenderer::Start() {
    if (playerObject == nullptr) return;
    Follow(playerObject->Player().IsTurtle(), true, turtleRenderer, turtleSide, turtleBack);
}

}  // namespace brindle
