#include "art/noise.h"

#include <algorithm>
#include <cmath>

namespace brindle::art {

std::uint32_t Hash32(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return static_cast<float>(Hash32(a, b, c) >> 8) / 16777216.0f;
}

TileableNoise::TileableNoise(std::uint32_t seed, int period) : _seed(seed), _period(std::max(period, 1)) {}

float TileableNoise::Lattice(int x, int y, int period) const {
    const int px = ((x % period) + period) % period;
    const int py = ((y % period) + period) % period;
    return Hash01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py),
                  _seed + static_cast<std::uint32_t>(period));
}

namespace {
float Smooth(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

float TileableNoise::Sample(float x, float y) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = Lattice(ix, iy, _period), b = Lattice(ix + 1, iy, _period);
    const float c = Lattice(ix, iy + 1, _period), d = Lattice(ix + 1, iy + 1, _period);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float TileableNoise::Fractal(float x, float y, int octaves) const {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave wraps at its own multiple of the period, so the sum still tiles.
        const float fx = x * frequency, fy = y * frequency;
        const int period = _period * static_cast<int>(frequency);
        const float ffx = std::floor(fx), ffy = std::floor(fy);
        const int ix = static_cast<int>(ffx), iy = static_cast<int>(ffy);
        const float tx = Smooth(fx - ffx), ty = Smooth(fy - ffy);
        const float a = Lattice(ix, iy, period), b = Lattice(ix + 1, iy, period);
        const float c = Lattice(ix, iy + 1, period), d = Lattice(ix + 1, iy + 1, period);
        const float top = a + (b - a) * tx;
        const float bottom = c + (d - c) * tx;
        sum += (top + (bottom - top) * ty) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return weight > 0.0f ? sum / weight : 0.0f;
}

}  // namespace brindle::art
