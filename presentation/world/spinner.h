#pragma once

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle::tween {
class TweenManager;
}

namespace brindle {

// Turns its object about its local z, one full turn per `secondsPerTurn` of game time, while active.
// A pooled object picks its turn up again when it is taken out of the pool. It stands still while
// the game is over: the track rests under the game-over screen, and a window whose picture does not
// change draws nothing.
class Spinner : public scene::Component {
public:
    // Set in the scene.
    float secondsPerTurn = 4.0f;
    tween::TweenManager* tweens = nullptr;  // none: TweenManager::Main()

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spin(float fromDegrees);

    tween::Tween _spin;
    rx::Subscription _state;
};

}  // namespace brindle
