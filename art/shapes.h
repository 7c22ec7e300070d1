#pragma once

// Signed-distance shapes drawn with analytic coverage. Coordinates are local to a Canvas (usually
// 0..1 across one sprite cell, y down like the pixel rows); a shape is negative inside.
// Sections: [shapes] [combinators] [canvas].

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <initializer_list>
#include <type_traits>

#include "art/image.h"

namespace brindle::art {

struct Bounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    Bounds Grow(float by) const { return {min - by, max + by}; }
    Bounds Union(const Bounds& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

// ---- [shapes] --------------------------------------------------------------------------------

struct Circle {
    glm::vec2 centre;
    float radius;
    float Distance(glm::vec2 p) const { return glm::length(p - centre) - radius; }
    Bounds Extent() const { return {centre - radius, centre + radius}; }
};

// Not an exact distance, but close enough near the rim for one-pixel anti-aliasing.
struct Ellipse {
    glm::vec2 centre;
    glm::vec2 radii;
    float Distance(glm::vec2 p) const {
        const glm::vec2 q = (p - centre) / radii;
        const float k = glm::length(q);
        if (k == 0.0f) return -std::min(radii.x, radii.y);
        const glm::vec2 grad = q / (radii * k);
        return (k - 1.0f) * k / std::max(glm::length(grad) * k, 1e-6f);
    }
    Bounds Extent() const { return {centre - radii, centre + radii}; }
};

struct RoundedBox {
    glm::vec2 centre;
    glm::vec2 half;
    float radius = 0.0f;
    float angle = 0.0f;  // radians, about the centre
    float Distance(glm::vec2 p) const {
        glm::vec2 d = p - centre;
        if (angle != 0.0f) {
            const float c = std::cos(-angle), s = std::sin(-angle);
            d = {c * d.x - s * d.y, s * d.x + c * d.y};
        }
        const float r = std::min(radius, std::min(half.x, half.y));
        const glm::vec2 q = glm::abs(d) - half + r;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    Bounds Extent() const {
        const float e = angle != 0.0f ? glm::length(half) : 0.0f;
        const glm::vec2 h = angle != 0.0f ? glm::vec2(e) : half;
        return {centre - h, centre + h};
    }
};

struct Capsule {
    glm::vec2 a;
    glm::vec2 b;
    float radius;
    float Distance(glm::vec2 p) const {
        const glm::vec2 pa = p - a, ba = b - a;
        const float len2 = glm::dot(ba, ba);
        const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - radius;
    }
    Bounds Extent() const { return {glm::min(a, b) - radius, glm::max(a, b) + radius}; }
};

// A closed polygon of up to 16 points (either winding), optionally rounded by `radius`.
struct Polygon {
    static constexpr int MaxPoints = 16;
    std::array<glm::vec2, MaxPoints> points{};
    int count = 0;
    float radius = 0.0f;

    Polygon() = default;
    Polygon(std::initializer_list<glm::vec2> list, float round = 0.0f) : radius(round) {
        for (glm::vec2 p : list)
            if (count < MaxPoints) points[count++] = p;
    }
    float Distance(glm::vec2 p) const {
        if (count < 3) return 1e9f;
        float d = glm::dot(p - points[0], p - points[0]);
        float s = 1.0f;
        for (int i = 0, j = count - 1; i < count; j = i, ++i) {
            const glm::vec2 e = points[j] - points[i];
            const glm::vec2 w = p - points[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - radius;
    }
    Bounds Extent() const {
        Bounds b{points[0], points[0]};
        for (int i = 1; i < count; ++i) b = b.Union({points[i], points[i]});
        return b.Grow(radius);
    }
};

// ---- [combinators] ---------------------------------------------------------------------------

template <class A, class B>
struct Union {
    A a;
    B b;
    float Distance(glm::vec2 p) const { return std::min(a.Distance(p), b.Distance(p)); }
    Bounds Extent() const { return a.Extent().Union(b.Extent()); }
};

template <class A, class B>
struct Subtract {
    A a;
    B b;
    float Distance(glm::vec2 p) const { return std::max(a.Distance(p), -b.Distance(p)); }
    Bounds Extent() const { return a.Extent(); }
};

template <class A, class B>
struct Intersect {
    A a;
    B b;
    float Distance(glm::vec2 p) const { return std::max(a.Distance(p), b.Distance(p)); }
    Bounds Extent() const { return a.Extent(); }
};

// The band of `width` centred on the shape's rim.
template <class A>
struct Stroke {
    A a;
    float width;
    float Distance(glm::vec2 p) const { return std::abs(a.Distance(p)) - width * 0.5f; }
    Bounds Extent() const { return a.Extent().Grow(width); }
};

// Grown (or shrunk, negative) by `by`.
template <class A>
struct Inflate {
    A a;
    float by;
    float Distance(glm::vec2 p) const { return a.Distance(p) - by; }
    Bounds Extent() const { return a.Extent().Grow(std::max(by, 0.0f)); }
};

// ---- [canvas] --------------------------------------------------------------------------------

// Maps local coordinates onto a rectangle of an image: pixel = origin + local * scale.
class Canvas {
public:
    Canvas(Image& image, glm::vec2 origin, float scale, glm::ivec4 clip)
        : _image(image), _origin(origin), _scale(scale), _clip(clip) {}
    // The whole image as one cell of local size 1 across its width.
    explicit Canvas(Image& image)
        : Canvas(image, {0.0f, 0.0f}, static_cast<float>(image.Width()),
                 {0, 0, image.Width(), image.Height()}) {}

    Image& Target() const { return _image; }
    float Scale() const { return _scale; }
    float Pixel() const { return 1.0f / _scale; }  // one pixel in local units

    // `paint` is a colour or a callable (local point) -> colour.
    template <class S, class P>
    void Fill(const S& shape, const P& paint) {
        const Bounds b = shape.Extent().Grow(Pixel() * 1.5f);
        const int x0 = std::max(_clip.x, static_cast<int>(std::floor(_origin.x + b.min.x * _scale)));
        const int y0 = std::max(_clip.y, static_cast<int>(std::floor(_origin.y + b.min.y * _scale)));
        const int x1 = std::min(_clip.z, static_cast<int>(std::ceil(_origin.x + b.max.x * _scale)));
        const int y1 = std::min(_clip.w, static_cast<int>(std::ceil(_origin.y + b.max.y * _scale)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::vec2 p =
                    (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f - _origin) / _scale;
                const float coverage = std::clamp(0.5f - shape.Distance(p) * _scale, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                if constexpr (std::is_invocable_v<P, glm::vec2>)
                    _image.Blend(x, y, paint(p), coverage);
                else
                    _image.Blend(x, y, paint, coverage);
            }
        }
    }

    // Fill with a border of `width` in `outline` colour outside the shape's rim.
    template <class S, class P>
    void FillOutlined(const S& shape, const P& paint, glm::vec4 outline, float width) {
        Fill(Inflate<S>{shape, width}, outline);
        Fill(shape, paint);
    }

private:
    Image& _image;
    glm::vec2 _origin;
    float _scale;
    glm::ivec4 _clip;  // x0, y0, x1, y1 (exclusive)
};

}  // namespace brindle::art
