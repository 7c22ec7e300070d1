#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/scene/render_component.h"

namespace brindle::render {

// A camera on a scene object: the object's world position and rotation place it (identity looks
// along +z), the fields below set the lens and what it draws.
class CameraComponent : public RenderComponent {
public:
    CameraComponent() : RenderComponent(Kind::Camera) {}

    // Set in the scene.
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    bool clearColor = true;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearDepth = true;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
    int depth = 0;                            // lower depths draw first
    Viewport viewport;

    // The camera as the renderer sees it this moment.
    Camera ToCamera() const;
};

}  // namespace brindle::render
