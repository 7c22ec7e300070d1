/*
 * Copies the object's current transform and this component's lens settings into a plain Camera
 * value. Nothing is cached, so later changes to either reach the renderer only through another
 * ToCamera() call.
 */
#include "engine/render/scene/camera_component.h"

#include "engine/scene/game_object.h"

namespace brindle::render {

Camera CameraComponent::ToCamera() const {
    const scene::Transform& transform = GetTransform();
    Camera camera;
    camera.position = transform.Position();
    camera.rotation = transform.Rotation();
    camera.fieldOfView = fieldOfView;
    camera.nearPlane = nearClipPlane;
    camera.farPlane = farClipPlane;
    camera.viewport = viewport;
    camera.clearColor = clearColor;
    camera.clearColorValue = backgroundColor;
    camera.clearDepth = clearDepth;
    camera.layerMask = cullingMask;
    camera.depth = depth;
    return camera;
}

}  // namespace brindle::render
