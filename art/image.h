#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/texture.h"

namespace brindle::art {

// A float RGBA canvas with premultiplied colour, so shapes can be layered with fractional
// coverage and only rounded to bytes once at the end.
class Image {
public:
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Straight-alpha colour laid over the pixel with the given coverage (0..1).
    void Blend(int x, int y, glm::vec4 color, float coverage);
    // Replaces the pixel with a straight-alpha colour.
    void Set(int x, int y, glm::vec4 color);
    glm::vec4 Get(int x, int y) const;  // straight alpha

    // Straight-alpha RGBA8. Fully transparent pixels take the colour of their visible neighbours,
    // so linear filtering does not pull a dark fringe into anti-aliased edges.
    render::TextureDesc ToTexture(render::TextureWrap wrap = render::TextureWrap::Clamp) const;

private:
    int _width;
    int _height;
    std::vector<glm::vec4> _pixels;  // premultiplied
};

// "#RRGGBB" as an opaque colour; malformed text gives magenta so it shows up in the previews.
glm::vec4 Hex(const char* rgb, float alpha = 1.0f);
glm::vec4 Shade(glm::vec4 color, float factor);  // darker below 1, lighter above
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t);

}  // namespace brindle::art
