#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"

namespace brindle::scene {
class GameObject;
}
namespace brindle::vcam {
class VirtualCamera;
}

namespace brindle {

class IPlayer;

// The bird's-eye view the game-over screen can switch on: a second virtual camera high over the
// runner that takes over from the gameplay camera while BirdEyeOn holds.
class BirdEyeCam : public scene::Component {
public:
    // Scene values.
    scene::GameObject* playerObject = nullptr;
    const IPlayer* player = nullptr;
    vcam::VirtualCamera* vCam = nullptr;  // its own virtual camera
    int onPriority = 100;
    int offPriority = 0;
    glm::vec2 followOffset{0.0f, 3.0f};  // from the runner, in the track plane

    // The game session's, false at start.
    static const rx::ReadOnlyReactiveProperty<bool>& BirdEyeOn();
    static void ToggleBirdEye();
    static void TurnOffBirdEye();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    static rx::ReactiveProperty<bool>& BirdEyeState();

    std::optional<rx::ReadOnlyReactiveProperty<bool>> _playerIsDead;
    float _height = 0.0f;
};

}  // namespace brindle
