#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/render/handles.h"
#include "engine/scene/component.h"

namespace brindle::render {
class SpriteRenderer;
class TextMesh;
}  // namespace brindle::render

namespace brindle {

class Gate;

// A picture cut from an uploaded sheet.
struct SpriteLook {
    render::TextureHandle texture;
    glm::vec4 region{0.0f, 0.0f, 1.0f, 1.0f};
};

// A collectible's picture: a billboard that bobs gently so it reads as something to pick up.
class FloatingLook : public scene::Component {
public:
    float bobHeight = 0.08f;
    float bobSeconds = 1.6f;
    float baseZ = -0.45f;

protected:
    void Update() override;

private:
    float _phase = 0.0f;
};

// Shows the gate's stage number and portal picture once the gate is linked to its start tile.
class GateLook : public scene::Component {
public:
    // Set in the scene.
    Gate* gate = nullptr;
    render::SpriteRenderer* portal = nullptr;
    render::TextMesh* number = nullptr;

protected:
    void LateUpdate() override;

private:
    render::TextureHandle _shownPortal;
    bool _shown = false;
};

}  // namespace brindle
