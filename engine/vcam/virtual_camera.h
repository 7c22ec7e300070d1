#pragma once

#include <glm/glm.hpp>
#include <span>

#include "engine/scene/component.h"
#include "engine/vcam/camera_pose.h"

namespace brindle::scene {
class GameObject;
class Transform;
}  // namespace brindle::scene

namespace brindle::vcam {

class TargetGroup;

// How a virtual camera frames its target group: not at all, by sliding along its view axis until the
// group fits (Distance), or by staying put, aiming at the group and widening or narrowing the view
// (FieldOfView). Both fit the vertical field of view.
enum class GroupFraming { None, Distance, FieldOfView };

// A pose the real camera can take: a CameraBrain on the real camera picks the enabled virtual camera
// with the highest priority and blends to it. The camera itself never moves the real camera.
//
// Targets (follow, lookAt, targetGroup) drop to none when their object is destroyed.
class VirtualCamera : public scene::Component {
public:
    // Scene values.
    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    // Stand at follow's position + followOffset (world axes); none: at this object's position.
    scene::Transform* follow = nullptr;
    glm::vec3 followOffset{0.0f};
    // Look at this transform; none: keep this object's own orientation.
    scene::Transform* lookAt = nullptr;
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    TargetGroup* targetGroup = nullptr;
    GroupFraming framing = GroupFraming::None;
    // The share of the vertical view angle the group's bounding sphere spans, in (0, 1].
    float groupFill = 0.8f;
    float minFieldOfView = 1.0f;
    float maxFieldOfView = 120.0f;
    float minDistance = 0.1f;
    float maxDistance = 10000.0f;

    // The pose this camera asks for now, from the present transforms of its object and targets.
    CameraPose State() const;

    VirtualCamera() = default;
    ~VirtualCamera() override;

    // Enabled cameras of every scene manager, in the order they became enabled (latest last).
    static std::span<VirtualCamera* const> Live();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void OnObjectDestroyed(scene::GameObject& object, void* self);

    bool _registered = false;
    bool _listening = false;
};

}  // namespace brindle::vcam
