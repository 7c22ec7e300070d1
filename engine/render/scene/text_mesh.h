#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/font.h"
#include "engine/render/handles.h"
#include "engine/render/scene/render_component.h"

namespace brindle::render {

// Text in the world at its object's transform, lying in the object's x-y plane or facing the camera.
class TextMesh : public RenderComponent {
public:
    TextMesh() : RenderComponent(Kind::Text) {}

    // Set in the scene.
    std::string text;
    FontHandle font;
    float size = 1.0f;  // line height in world units
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Left;
    float outline = 0.0f;  // width as a fraction of size; 0 = none
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool billboard = true;
};

}  // namespace brindle::render
