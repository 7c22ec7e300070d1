/*
 * Chains a z tween up and one back down, after killing the running hop so that two never pull at
 * one visual.
 */
#include "presentation/player/runner_hop.h"

#include "engine/tween/tween_manager.h"

namespace brindle {

void RunnerHop::Start(tween::TweenManager& tweens, scene::Transform& visual, float jumpTime,
                      tween::Sequence& running) {
    running.Kill();
    // A jumpTime of 0.4 gives 0.4 * 2 * 0.25 = 0.2 for the rise and leaves 0.2 for the fall.
    const float rise = jumpTime * 2.0f * RiseShare;
    running = tweens.CreateSequence();
    running.Append(tweens.MoveZ(visual, Height, rise).SetEase(tween::Ease::OutQuad));
    running.Append(tweens.MoveZ(visual, 0.0f, jumpTime - rise).SetEase(tween::Ease::InQuad));
}

}  // namespace brindle
