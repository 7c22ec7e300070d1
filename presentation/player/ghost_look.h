#pragma once

#include <glm/vec4.hpp>

#include "engine/render/scene/animator.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "runner/ghost_pose.h"

namespace brindle::render {
class SpriteRenderer;
}
namespace brindle::scene {
class Transform;
}

namespace brindle {

// The ghost runner's picture: the runner's sprite and animations, pale and see-through, standing
// where its pose says, facing the camera as the runner does and hopping when it jumps. It reads the
// pose each frame and touches nothing else.
class GhostLook : public scene::Component {
public:
    // Set in the scene.
    const GhostPose* pose = nullptr;
    scene::Transform* vCam = nullptr;
    scene::Transform* visual = nullptr;        // hops
    scene::Transform* spriteParent = nullptr;  // faces the camera
    render::SpriteRenderer* spriteRenderer = nullptr;
    render::Animator* animator = nullptr;
    glm::vec4 tint{1.0f};  // at full opacity
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    render::Animator::ParameterId _jumping = 0;
    render::Animator::ParameterId _side = 0;
    render::Animator::ParameterId _dead = 0;
    tween::Sequence _hop;
    bool _wasJumping = false;
    bool _lookingRight = false;
};

}  // namespace brindle
