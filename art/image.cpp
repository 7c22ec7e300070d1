/*
 * Stores and converts the pixels that the art code paints. Colours enter and leave with straight
 * alpha but are held premultiplied, which lets Blend layer soft edges with one formula; Get and
 * ToTexture divide by alpha again. Channels stay floats until ToTexture, so repeated blending does
 * not add up rounding errors of bytes. The free functions build and vary straight-alpha colours
 * for callers.
 */
#include "art/image.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace brindle::art {

// Sizes below 1 become 1, so there is at least one pixel. The pixel count reads _width and
// _height, which therefore must stay declared before _pixels.
Image::Image(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), glm::vec4(0.0f)) {}

void Image::Blend(int x, int y, glm::vec4 color, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    // Source-over on premultiplied values: white at coverage 0.5 over opaque black gives 0.5 + 0 *
    // 0.5 = 0.5 per colour channel and alpha 0.5 + 1 * 0.5 = 1.
    glm::vec4& dst = _pixels[static_cast<std::size_t>(y) * _width + x];
    const glm::vec4 src(color.r * a, color.g * a, color.b * a, a);
    dst = src + dst * (1.0f - a);
}

void Image::Set(int x, int y, glm::vec4 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    _pixels[static_cast<std::size_t>(y) * _width + x] = glm::vec4(color.r * a, color.g * a, color.b * a, a);
}

glm::vec4 Image::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return glm::vec4(0.0f);
    const glm::vec4 p = _pixels[static_cast<std::size_t>(y) * _width + x];
    // Avoids dividing by zero; a clear pixel reads as transparent black, like one outside the
    // image.
    if (p.a <= 0.0f) return glm::vec4(0.0f);
    return glm::vec4(p.r / p.a, p.g / p.a, p.b / p.a, p.a);
}

namespace {

// Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps the conversion in
// range.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

render::TextureDesc Image::ToTexture(render::TextureWrap wrap) const {
    render::TextureDesc texture;
    texture.width = _width;
    texture.height = _height;
    texture.wrap = wrap;
    texture.filter = render::TextureFilter::Linear;
    texture.pixels.resize(static_cast<std::size_t>(_width) * _height * 4);
    for (int y = 0; y < _height; ++y) {
        const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, _height - 1);
        for (int x = 0; x < _width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * _width + x;
            const glm::vec4& p = _pixels[i];
            glm::vec4 c(0.0f);
            if (p.a > 0.0f) {
                c = glm::vec4(p.r / p.a, p.g / p.a, p.b / p.a, p.a);
            } else {
                // Borrow the average colour of visible neighbours; alpha stays zero.
                const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, _width - 1);
                glm::vec3 sum(0.0f);
                float weight = 0.0f;
                for (int ny = y0; ny <= y1; ++ny)
                    for (int nx = x0; nx <= x1; ++nx) {
                        const glm::vec4& n = _pixels[static_cast<std::size_t>(ny) * _width + nx];
                        // Premultiplied colours summed and divided by the summed alpha form an
                        // alpha-weighted average: opaque red and half-clear blue give (1, 0, 0.5)
                        // / 1.5. Reading from _pixels, not the output, keeps borrowed colours from
                        // spreading further than one pixel.
                        sum += glm::vec3(n.r, n.g, n.b);
                        weight += n.a;
                    }
                if (weight > 0.0f) c = glm::vec4(sum / weight, 0.0f);
            }
            std::uint8_t* out = &texture.pixels[i * 4];
            out[0] = ToByte(c.r);
            out[1] = ToByte(c.g);
            out[2] = ToByte(c.b);
            out[3] = ToByte(c.a);
        }
    }
    return texture;
}

glm::vec4 Hex(const char* rgb, float alpha) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (rgb == nullptr) return {1.0f, 0.0f, 1.0f, alpha};
    if (*rgb == '#') ++rgb;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        // Returning at the first bad character, the terminator included, keeps short strings from
        // being read past their end.
        values[i] = rgb[i] == '\0' ? -1 : digit(rgb[i]);
        if (values[i] < 0) return {1.0f, 0.0f, 1.0f, alpha};
    }
    if (rgb[6] != '\0') return {1.0f, 0.0f, 1.0f, alpha};
    // Two digits form one channel: "80" is 8 * 16 + 0 = 128, or about 0.502.
    auto channel = [&](int i) { return static_cast<float>(values[i] * 16 + values[i + 1]) / 255.0f; };
    return {channel(0), channel(2), channel(4), alpha};
}

glm::vec4 Shade(glm::vec4 color, float factor) {
    if (factor <= 1.0f) return {color.r * factor, color.g * factor, color.b * factor, color.a};
    // Lightening moves each channel towards white: 0.4 with factor 1.25 becomes 0.4 + 0.6 * 0.25 =
    // 0.55. Factors of 2 and more give white.
    const float t = std::min(factor - 1.0f, 1.0f);
    return {color.r + (1.0f - color.r) * t, color.g + (1.0f - color.g) * t, color.b + (1.0f - color.b) * t,
            color.a};
}

// t is not clamped, and alpha is mixed along with the colour.
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

}  // namespace brindle::art
