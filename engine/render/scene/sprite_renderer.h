#pragma once

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/handles.h"
#include "engine/render/scene/render_component.h"

namespace brindle::render {

// A textured quad at its object's transform. A billboard faces the camera and takes the object's
// world z angle as its on-screen roll; an oriented sprite lies in the object's x-y plane.
class SpriteRenderer : public RenderComponent {
public:
    SpriteRenderer() : RenderComponent(Kind::Sprite) {}

    // Set in the scene. No texture draws a plain colour quad.
    TextureHandle texture;
    glm::vec4 region{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the texture
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f};  // world units, before the object's scale
    glm::vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    SpriteFacing facing = SpriteFacing::Billboard;

    void SetRegion(glm::vec4 uvRect) { region = uvRect; }
};

}  // namespace brindle::render
