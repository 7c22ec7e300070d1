#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;

// A short shake of the view when the runner falls: the target (the gameplay camera's transform) is
// jolted about its place and settles back over `seconds`. Off while the player asks for less motion.
class FallShake : public scene::Component {
public:
    // Set in the scene.
    PlayerObject* playerObject = nullptr;
    scene::Transform* target = nullptr;
    float seconds = 0.4f;
    float strength = 0.22f;  // world units at the start

    bool IsShaking() const { return _age >= 0.0f; }
    // The offset `age` seconds into a shake of `seconds` at `strength`: zero at its end.
    static glm::vec3 Offset(float age, float seconds, float strength);

protected:
    void Awake() override;
    void Update() override;

private:
    void Begin();

    glm::vec3 _home{0.0f};
    float _age = -1.0f;
};

}  // namespace brindle
