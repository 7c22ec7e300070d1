/*
 * Keeps the target group filled with the current and the next start tile, so that a camera framing
 * the group takes in both.
 */
#include "presentation/camera/level_bird_eye_cam.h"

#include <utility>

#include "engine/vcam/target_group.h"

namespace brindle {

void LevelBirdEyeCam::Start() {
    using Pair = std::pair<scene::Transform*, scene::Transform*>;
    // Fires once both sources have given a value and again when either gives a new one, so a stage
    // change can briefly pair a new tile with an old one.
    rx::CombineLatest(currentStartTile, nextStartTile,
                      [](scene::Transform* current, scene::Transform* next) { return Pair(current, next); })
        .Subscribe([this](const Pair& tiles) {
            // While either tile is missing the group keeps what it framed last.
            if (targetGroup == nullptr || tiles.first == nullptr || tiles.second == nullptr) return;
            const vcam::TargetGroup::Target targets[] = {{tiles.first, targetWeight, targetRadius},
                                                         {tiles.second, targetWeight, targetRadius}};
            targetGroup->SetTargets(targets);
        })
        .AddTo(Lifetime());
}

}  // namespace brindle
