#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brindle::render {

// Viewport as fractions of the drawable: (x, y) of the lower-left corner, then width and height.
struct Viewport {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;

    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// A perspective camera in world coordinates: x right, y up, +z away from the camera. With the
// identity rotation it looks along +z.
struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    Viewport viewport;
    bool clearColor = true;
    glm::vec4 clearColorValue{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearDepth = true;
    std::uint32_t layerMask = 0xFFFFFFFFu;  // bit n draws items on layer n
    int depth = 0;                          // lower depths draw first

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (layerMask >> layer & 1u) != 0; }
    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }

    friend bool operator==(const Camera&, const Camera&) = default;
};

// World to OpenGL eye space. The z flip from our left-handed world into GL's right-handed
// eye space happens here and nowhere else.
glm::mat4 ViewMatrix(const Camera& camera);
// Eye space to GL clip space (depth -1..1).
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
glm::mat4 ViewProjection(const Camera& camera, float aspect);

// Normalised device coordinates (-1..1, +y up) of a world point; w <= 0 means behind the camera.
glm::vec4 ProjectToClip(const Camera& camera, float aspect, glm::vec3 world);

// Canvas projection: screen pixels, origin top-left, y down.
glm::mat4 CanvasProjection(float width, float height);

}  // namespace brindle::render
