#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/handles.h"
#include "engine/scene/component.h"

namespace brindle::canvas {

// Something drawn on a canvas and, when `raycastTarget` is set, hit by the pointer. It needs a
// RectTransform on its object; without one it is neither drawn nor hit.
class Graphic : public scene::Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Multiplied into `color` when drawn; a button's pressed tint.
    glm::vec4 Tint() const { return _tint; }
    void SetTint(glm::vec4 tint) { _tint = tint; }
    glm::vec4 DrawColor() const { return color * _tint; }

private:
    glm::vec4 _tint{1.0f};
};

// A region of a texture; with `border` set the image is drawn as a 9-slice.
struct Sprite {
    render::TextureHandle texture;  // none = a plain colour rectangle
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    render::NineSlice border;
};

class Image : public Graphic {
public:
    Sprite sprite;
};

class Text : public Graphic {
public:
    std::string text;
    render::FontHandle font;
    float fontSize = 24.0f;  // canvas units per em
    render::TextAlign alignment = render::TextAlign::Center;
    // An outline around every glyph, drawn with the text so it moves, scales and fades with it:
    // its width a fraction of the font size (0: none); its alpha is multiplied by the text's.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outline = 0.0f;
};

}  // namespace brindle::canvas
