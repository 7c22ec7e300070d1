#pragma once

#include "engine/scene/component.h"

namespace brindle::render {
class SpriteRenderer;
class TextMesh;
}  // namespace brindle::render

namespace brindle {

class Gate;
class GatePortal;

// Shows a gate's portal picture and its stage number (counted from 1) once the gate is linked to its
// start tile.
class GateRenderer : public scene::Component {
public:
    // Set in the scene.
    Gate* gate = nullptr;
    const GatePortal* portal = nullptr;
    render::TextMesh* text = nullptr;
    render::SpriteRenderer* portalRenderer = nullptr;

protected:
    void LateUpdate() override;
};

}  // namespace brindle
