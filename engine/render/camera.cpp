/*
 * Builds the view and projection matrices and sends single points through their product, view
 * applied first.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace brindle::render {

glm::mat4 ViewMatrix(const Camera& camera) {
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    // Applied after the inverse, so a point 5 units ahead goes from z = 5 to z = -5.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(world);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    // These limits keep the matrix finite: near stays positive and far stays beyond it.
    const float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f);
    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    return glm::perspectiveRH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearPlane, farPlane);
}

glm::mat4 ViewProjection(const Camera& camera, float aspect) {
    return ProjectionMatrix(camera, aspect) * ViewMatrix(camera);
}

glm::vec4 ProjectToClip(const Camera& camera, float aspect, glm::vec3 world) {
    const glm::vec4 clip = ViewProjection(camera, aspect) * glm::vec4(world, 1.0f);
    // Dividing by a negative w would mirror the point, so callers must check w before using xyz.
    if (clip.w <= 0.0f) return {0.0f, 0.0f, 0.0f, clip.w};
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, clip.w};
}

glm::mat4 CanvasProjection(float width, float height) {
    // Passing the height as bottom makes y grow downward; the minimum of 1 avoids division by
    // zero.
    return glm::orthoRH_NO(0.0f, std::max(width, 1.0f), std::max(height, 1.0f), 0.0f, -1.0f, 1.0f);
}

}  // namespace brindle::render
