#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brindle::vcam {

// What a virtual camera asks of the real camera: where it stands, which way it looks (+z forward,
// +y up) and its vertical field of view in degrees.
struct CameraPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f;
};

// Position and field of view linearly, rotation by the shortest slerp; t is not clamped here.
CameraPose Blend(const CameraPose& from, const CameraPose& to, float t);

// The orientation whose +z points along `direction` with +y as close to `up` as it can be. When the
// two are parallel (or the direction is zero) `fallback` supplies the answer.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up, const glm::quat& fallback);

}  // namespace brindle::vcam
