#pragma once

#include "engine/rx/observable.h"
#include "engine/scene/component.h"

namespace brindle::scene {
class Transform;
}
namespace brindle::vcam {
class TargetGroup;
}

namespace brindle {

// Keeps the level target group on the two start tiles the start-tile manager names, so the
// bird's-eye camera can frame the stretch between them.
class LevelBirdEyeCam : public scene::Component {
public:
    // Scene values. The start tiles arrive as transforms: the scene maps StartTileManager's
    // CurrentStartTile and NextStartTile (none stays none) into these.
    rx::Observable<scene::Transform*> currentStartTile;
    rx::Observable<scene::Transform*> nextStartTile;
    vcam::TargetGroup* targetGroup = nullptr;
    float targetWeight = 1.0f;
    float targetRadius = 5.0f;

protected:
    void Start() override;
};

}  // namespace brindle
