/*
 * Slerps from no rotation towards the main camera's: at 0.3, a 30 degree turn becomes 9 degrees.
 */
#include "presentation/camera/background_camera.h"

#include "engine/scene/transform.h"

namespace brindle {

void BackgroundCamera::LateUpdate() {
    if (mainCamera == nullptr) return;
    Rotation = glm::normalize(
        glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), mainCamera->Rotation(), rotationFraction));
    GetTransform().SetRotation(Rotation);
}

}  // namespace brindle
