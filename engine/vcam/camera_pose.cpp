#include "engine/vcam/camera_pose.h"

#include <cmath>

namespace brindle::vcam {

CameraPose Blend(const CameraPose& from, const CameraPose& to, float t) {
    CameraPose pose;
    pose.Position = from.Position + (to.Position - from.Position) * t;
    // glm::slerp flips the target when the dot product is negative, so it always turns the short way.
    pose.Rotation = glm::normalize(glm::slerp(from.Rotation, to.Rotation, t));
    pose.FieldOfView = from.FieldOfView + (to.FieldOfView - from.FieldOfView) * t;
    return pose;
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up, const glm::quat& fallback) {
    constexpr float Epsilon = 1e-6f;
    const float length = glm::length(direction);
    if (!(length > Epsilon)) return fallback;
    const glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(up, forward);
    if (glm::length(right) < Epsilon) {
        // Looking along the up hint: keep the fallback's own up so the view does not spin.
        right = glm::cross(fallback * glm::vec3(0.0f, 1.0f, 0.0f), forward);
        if (glm::length(right) < Epsilon) return fallback;
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace brindle::vcam
