#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle::tween {
class TweenManager;
}

namespace brindle {

// Turns its object about its local z, one full turn per `secondsPerTurn` of game time, while active.
// A pooled object picks its turn up again when it is taken out of the pool.
class Spinner : public scene::Component {
public:
    // Set in the scene.
    float secondsPerTurn = 4.0f;
    tween::TweenManager* tweens = nullptr;  // none: TweenManager::Main()

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    tween::Tween _spin;
};

}  // namespace brindle
