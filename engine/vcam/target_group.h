#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/scene/component.h"

namespace brindle::scene {
class GameObject;
class Transform;
}  // namespace brindle::scene

namespace brindle::vcam {

// A set of weighted transforms that a virtual camera can frame as one. Targets whose object is
// destroyed drop out on their own, so the group never reads a freed transform.
class TargetGroup : public scene::Component {
public:
    struct Target {
        scene::Transform* Transform = nullptr;
        float Weight = 1.0f;  // 0 or less: kept in the list but not framed
        float Radius = 0.0f;  // the size of the target around its position
    };

    TargetGroup() { _targets.reserve(8); }

    // Replaces every target; allocates only when the list outgrows what it held before.
    void SetTargets(std::span<const Target> targets);
    void AddMember(scene::Transform& transform, float weight, float radius);
    void RemoveMember(const scene::Transform& transform);
    void Clear() { _targets.clear(); }
    const std::vector<Target>& Targets() const { return _targets; }

    // True when no target has a positive weight.
    bool IsEmpty() const;
    // The weighted mean of the positions; the group's own position when empty.
    glm::vec3 Centre() const;
    // The smallest sphere about Centre() holding every framed target's sphere; 0 when empty.
    float Radius() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void OnObjectDestroyed(scene::GameObject& object, void* self);

    std::vector<Target> _targets;
    bool _listening = false;
};

}  // namespace brindle::vcam
