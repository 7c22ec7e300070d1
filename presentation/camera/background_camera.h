#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace brindle::scene {
class Transform;
}

namespace brindle {

// The camera that draws the background world turns with the main camera, but only by a share of
// its rotation, so the background moves less than the track.
class BackgroundCamera : public scene::Component {
public:
    // Scene values.
    scene::Transform* mainCamera = nullptr;  // the real camera the brain drives
    float rotationFraction = 0.3f;

    // The orientation last given to the running game's background camera; the background's
    // billboards read it.
    static glm::quat& Rotation();

protected:
    // In LateUpdate, after the brain has placed the main camera (create this after the brain).
    void LateUpdate() override;
};

}  // namespace brindle
