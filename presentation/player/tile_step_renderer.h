#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace brindle::render {
class LineRenderer;
class SpriteRenderer;
}  // namespace brindle::render
namespace brindle::scene {
class Transform;
}

namespace brindle {

class PlayerObject;

// The soft shadow under the runner: it fades as the runner hops towards the camera and goes with
// the runner when it falls.
class TileStepRenderer : public scene::Component {
public:
    static constexpr float GroundAlpha = 0.5f;
    static constexpr float TopAlpha = 0.2f;  // at z = -1, the top of a hop

    // Set in the scene.
    PlayerObject* playerObject = nullptr;
    render::SpriteRenderer* shadowRenderer = nullptr;
    scene::Transform* playerRendererTransform = nullptr;  // the hopping visual

    // The "_AlphaFade" of the shadow's own look: its colour's alpha.
    float AlphaFade() const { return _alphaFade; }
    static float AlphaFadeAt(float z);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    glm::vec4 _shadowColor{0.0f};
    float _alphaFade = GroundAlpha;
    float _lastZ = 0.0f;
    bool _started = false;
    bool _haveZ = false;
};

// The thin line from the track up to the hopping visual.
class TileStepLine : public scene::Component {
public:
    // Set in the scene: a two-point line in its object's space (point 0 on the track).
    render::LineRenderer* lineRenderer = nullptr;
    scene::Transform* playerRendererPivot = nullptr;

protected:
    void Start() override { _started = true; }
    void LateUpdate() override;

private:
    float _lastZ = 0.0f;
    bool _started = false;
    bool _haveZ = false;
};

}  // namespace brindle
