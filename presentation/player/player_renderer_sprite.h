#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/render/scene/animator.h"
#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle::render {
class SpriteRenderer;
}
namespace brindle::scene {
class Transform;
}
namespace brindle::tween {
class TweenManager;
}

namespace brindle {

class PlayerObject;

// Turns `spriteParent` so the picture faces `camera`, upright for `worldUp`, and rolls `sprite` (when
// given) so its up is the camera's up, however the view rolls or tilts.
void FaceCameraUpright(scene::Transform& spriteParent, scene::Transform* sprite,
                       const scene::Transform& camera, glm::vec3 worldUp);
// Whether a runner heading `direction` runs to the right on the screen `camera` shows; none when it
// runs too close to the screen's vertical to tell.
std::optional<bool> RunsRightOnScreen(glm::ivec2 direction, const scene::Transform* camera);

// The runner as a flat sprite that always faces the camera: its back while it runs up the track, its
// side (mirrored for the way it runs on screen) otherwise, hopping towards the camera while it jumps.
//
// The mirror follows the running direction as the camera shows it: after the view has rolled, a
// runner heading down the track may run to the right on screen, and then looks right. When the
// direction runs straight along the screen's vertical the last mirror is kept, and a fresh turn down
// the track looks left.
class PlayerRenderer_Sprite : public scene::Component {
public:
    static constexpr float SideSize = 0.75f;
    static constexpr float BackSize = 0.8f;
    // The share of screen width a direction needs before the mirror follows it.
    static constexpr float MirrorThreshold = 0.1f;

    // Set in the scene.
    scene::Transform* vCam = nullptr;  // the camera the sprite faces and keeps upright for
    scene::Transform* spriteParent = nullptr;
    render::SpriteRenderer* spriteRenderer = nullptr;
    PlayerObject* playerObject = nullptr;
    render::Animator* animator = nullptr;
    tween::TweenManager* tweens = nullptr;  // none: TweenManager::Main()
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};

    const rx::ReadOnlyReactiveProperty<bool>& IsSide() const { return _isSide.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<bool>& LookingRight() const { return _lookingRight.AsReadOnly(); }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnDirection(glm::ivec2 direction);
    // Mirrors by the direction's screen x; false when it is too close to the vertical to tell.
    bool FollowScreenDirection();
    void FaceCamera();

    render::Animator::ParameterId _animatorJumping = 0;
    render::Animator::ParameterId _animatorSide = 0;
    render::Animator::ParameterId _animatorDead = 0;
    tween::Sequence _seq;
    rx::ReactiveProperty<bool> _isSide{false};
    rx::ReactiveProperty<bool> _lookingRight{false};
    glm::ivec2 _direction{0, 1};
};

}  // namespace brindle
