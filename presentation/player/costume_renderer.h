#pragma once

#include "engine/rx/reactive_property.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace brindle::scene {
class GameObject;
}

namespace brindle {

class PlayerObject;
class PlayerRenderer_Sprite;
class SmokeAnimationPlayer;

// What the rabbit and turtle overlays share: the side or back picture by the runner's view, and the
// overlay switched on or off only when the smoke covers the runner.
class CostumeRenderer : public scene::Component {
public:
    // Set in the scene.
    PlayerObject* playerObject = nullptr;
    PlayerRenderer_Sprite* playerRenderer = nullptr;
    SmokeAnimationPlayer* smokeAnimationPlayer = nullptr;

protected:
    // `handleFirstValue`: the mode's value at the first frame switches the overlay too.
    void Follow(rx::ReadOnlyReactiveProperty<bool> mode, bool handleFirstValue, scene::GameObject* root,
                scene::GameObject* side, scene::GameObject* back);

private:
    void SwitchUnderSmoke(bool on);

    scene::GameObject* _root = nullptr;
    // Only the latest change waits for the smoke; an earlier one would be overwritten at the same moment.
    rx::Subscription _pendingSwitch;
    bool _dead = false;
};

// Rabbit ears while rabbit mode is on. The mode's first value is left as the scene set the overlay.
class RabbitRenderer : public CostumeRenderer {
public:
    // Set in the scene.
    scene::GameObject* rabbitRenderer = nullptr;  // the overlay root
    scene::GameObject* rabbitSide = nullptr;
    scene::GameObject* rabbitBack = nullptr;

protected:
    void Start() override;
};

// The turtle shell while turtle mode is on; a run started with the turtle item puts it on at once,
// under a puff of smoke.
class TurtleRenderer : public CostumeRenderer {
public:
    // Set in the scene.
    scene::GameObject* turtleRenderer = nullptr;  // the overlay root
    scene::GameObject* turtleSide = nullptr;
    scene::GameObject* turtleBack = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
