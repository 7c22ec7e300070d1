/*
 * Keeps a weighted list of transforms and works out a centre and an enclosing radius from it
 * afresh on each call. The list holds raw pointers, so between Awake and OnDestroy a destroy
 * listener drops entries whose object goes away.
 */
#include "engine/vcam/target_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace brindle::vcam {

void TargetGroup::SetTargets(std::span<const Target> targets) {
    _targets.assign(targets.begin(), targets.end());
    // Centre and the destroy listener dereference Transform unchecked, so null entries must not
    // stay.
    std::erase_if(_targets, [](const Target& t) { return t.Transform == nullptr; });
}

void TargetGroup::AddMember(scene::Transform& transform, float weight, float radius) {
    // Duplicates are kept: a transform added twice pulls with both weights, and RemoveMember drops
    // both.
    _targets.push_back({&transform, weight, radius});
}

void TargetGroup::RemoveMember(const scene::Transform& transform) {
    std::erase_if(_targets, [&](const Target& t) { return t.Transform == &transform; });
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(_targets.begin(), _targets.end(), [](const Target& t) { return t.Weight > 0.0f; });
}

glm::vec3 TargetGroup::Centre() const {
    glm::vec3 sum{0.0f};
    float weights = 0.0f;
    for (const Target& t : _targets) {
        if (t.Weight <= 0.0f) continue;
        sum += t.Transform->Position() * t.Weight;
        weights += t.Weight;
    }
    if (weights <= 0.0f) return GetTransform().Position();
    // Weights 1 and 3 at x = 0 and 4 give 12 / 4 = 3.
    return sum / weights;
}

float TargetGroup::Radius() const {
    const glm::vec3 centre = Centre();
    float radius = 0.0f;
    for (const Target& t : _targets) {
        if (t.Weight <= 0.0f) continue;
        // A positive weight does not scale the reach: distance 3 with radius 1 gives 4.
        radius = std::max(radius, glm::length(t.Transform->Position() - centre) + std::max(t.Radius, 0.0f));
    }
    return radius;
}

void TargetGroup::Awake() {
    Manager().AddDestroyListener(&TargetGroup::OnObjectDestroyed, this);
    _listening = true;
}

void TargetGroup::OnDestroy() {
    if (_listening) Manager().RemoveDestroyListener(&TargetGroup::OnObjectDestroyed, this);
    _listening = false;
}

void TargetGroup::OnObjectDestroyed(scene::GameObject& object, void* self) {
    auto& group = *static_cast<TargetGroup*>(self);
    std::erase_if(group._targets, [&](const Target& t) { return &t.Transform->Object() == &object; });
}

}  // namespace brindle::vcam
