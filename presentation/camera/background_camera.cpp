/*
 * Slerps from identity towards the main camera's rotation, keeps the result in session state and
 * turns its own transform to match.
 */
#include "presentation/camera/background_camera.h"

#include "engine/scene/transform.h"
#include "state/session.h"

namespace brindle {

glm::quat& BackgroundCamera::Rotation() {
    struct Facing {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    return GameSession::Get<Facing>().rotation;
}

void BackgroundCamera::LateUpdate() {
    if (mainCamera == nullptr) return;
    // At 0.3, a 40 degree turn becomes 12.
    Rotation() = glm::normalize(
        glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), mainCamera->Rotation(), rotationFraction));
    GetTransform().SetRotation(Rotation());
}

}  // namespace brindle
