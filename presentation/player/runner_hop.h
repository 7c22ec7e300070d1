#pragma once

#include "engine/tween/tween.h"

namespace brindle::scene {
class Transform;
}
namespace brindle::tween {
class TweenManager;
}

namespace brindle {

// The jump seen from the camera: the visual rises to z = -1 (towards the camera) in the first half of
// the jump and drops back to the track in the second, so it lands when the model does.
struct RunnerHop {
    static constexpr float Height = -1.0f;
    static constexpr float RiseShare = 0.25f;  // of twice the jump: half of it

    // Kills `running` and starts a new hop of `jumpTime` seconds on `visual` from wherever it is.
    static void Start(tween::TweenManager& tweens, scene::Transform& visual, float jumpTime,
                      tween::Sequence& running);
};

}  // namespace brindle
