#pragma once

#include <vector>

#include "engine/render/handles.h"
#include "engine/scene/component.h"

namespace brindle::render {
class MeshRenderer;
}
namespace brindle::scene {
class Transform;
}

namespace brindle {

// A picture behind the world that slides sideways with the camera's roll: 1/180 unit per degree.
class BackgroundImage : public scene::Component {
public:
    // Set in the scene: the rig whose roll it follows.
    scene::Transform* playerCameraRotator = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float _z = 0.0f;
    float _lastAngle = -1.0f;
};

// A decoration that takes a random look and a random place on its first frame and at every run start.
class BackgroundObject : public scene::Component {
public:
    static constexpr float Spread = 100.0f;

    // Set in the scene.
    render::MeshRenderer* meshRenderer = nullptr;
    std::vector<render::MaterialHandle> materialCandidates;

    void Scatter();

protected:
    void Start() override;
};

}  // namespace brindle
