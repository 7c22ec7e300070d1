/*
 * Works out on request the pose a virtual camera wants, and keeps the list of enabled cameras, one
 * per engine context, that a brain picks from. State() builds the pose in layers: position, then
 * rotation, then group framing, which may override either. Enabling appends to the list and
 * disabling erases from it, so re-enabling a camera moves it to the end. The destroy listener
 * added in Awake() clears targets whose object dies, which lets State() dereference any non-null
 * target.
 */
#include "engine/vcam/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/slot_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/vcam/target_group.h"

namespace brindle::vcam {
namespace {

// The running game's cameras: the current engine context's.
struct Cameras {
    std::vector<VirtualCamera*> live;
    Cameras() { live.reserve(32); }
};

std::vector<VirtualCamera*>& Registry() {
    return core::ContextSlots().Get<Cameras>().live;
}

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

}  // namespace

// The span views the registry itself, so enabling or disabling a camera while walking it
// invalidates the walk.
std::span<VirtualCamera* const> VirtualCamera::Live() {
    return Registry();
}

VirtualCamera::~VirtualCamera() {
    // A camera freed without its hooks having run must not stay listed.
    if (_registered) std::erase(Registry(), this);
}

CameraPose VirtualCamera::State() const {
    const scene::Transform& own = GetTransform();
    CameraPose pose;
    pose.Position = follow ? follow->Position() + followOffset : own.Position();
    pose.Rotation = own.Rotation();
    if (lookAt) pose.Rotation = LookRotation(lookAt->Position() - pose.Position, worldUp, pose.Rotation);
    pose.FieldOfView = fieldOfView;

    if (targetGroup == nullptr || framing == GroupFraming::None || targetGroup->IsEmpty()) return pose;
    const glm::vec3 centre = targetGroup->Centre();
    const float radius = targetGroup->Radius();
    const float fill = std::clamp(groupFill, 0.01f, 1.0f);
    if (framing == GroupFraming::Distance) {
        // A sphere touches the view cone where sin(half angle) = radius / distance. With a 60
        // degree view and fill 0.8 the half angle is 24 degrees, so radius 2 needs about 4.9
        // units.
        const float halfAngle =
            0.5f * fill * std::clamp(fieldOfView, minFieldOfView, maxFieldOfView) * DegreesToRadians;
        const float distance = std::clamp(radius / std::sin(halfAngle), minDistance, maxDistance);
        // Backing off from the centre along the view axis replaces the follow position, which now
        // matters only through the lookAt rotation.
        pose.Position = centre - (pose.Rotation * glm::vec3(0.0f, 0.0f, 1.0f)) * distance;
    } else {
        pose.Rotation = LookRotation(centre - pose.Position, worldUp, pose.Rotation);
        const float distance = glm::length(centre - pose.Position);
        // Standing inside the group: nothing narrower than the widest view can hold it.
        float fov = maxFieldOfView;
        // The same relation solved for the angle: radius 1 at distance 2 gives 60 degrees, and
        // fill 0.8 widens that to 75. The test keeps the asin argument below 1.
        if (distance > radius) fov = 2.0f * std::asin(radius / distance) / DegreesToRadians / fill;
        pose.FieldOfView = std::clamp(fov, minFieldOfView, maxFieldOfView);
    }
    return pose;
}

void VirtualCamera::Awake() {
    Manager().AddDestroyListener(&VirtualCamera::OnObjectDestroyed, this);
    _listening = true;
}

void VirtualCamera::OnEnable() {
    if (_registered) return;
    Registry().push_back(this);
    _registered = true;
}

void VirtualCamera::OnDisable() {
    if (!_registered) return;
    std::erase(Registry(), this);
    _registered = false;
}

void VirtualCamera::OnDestroy() {
    // Leaves the list even if still enabled; the _registered guard makes a repeated call harmless.
    OnDisable();
    if (_listening) Manager().RemoveDestroyListener(&VirtualCamera::OnObjectDestroyed, this);
    _listening = false;
}

void VirtualCamera::OnObjectDestroyed(scene::GameObject& object, void* self) {
    auto& camera = *static_cast<VirtualCamera*>(self);
    if (camera.follow && &camera.follow->Object() == &object) camera.follow = nullptr;
    if (camera.lookAt && &camera.lookAt->Object() == &object) camera.lookAt = nullptr;
    if (camera.targetGroup && &camera.targetGroup->Object() == &object) camera.targetGroup = nullptr;
}

}  // namespace brindle::vcam
