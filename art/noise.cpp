/*
 * Builds repeating value noise from an integer hash. The constructor fills one square table of
 * random values per octave, SampleOctave interpolates between four neighbouring entries, and
 * Fractal adds octaves up. Table size and sampling frequency both double per octave, so the sum
 * still repeats after _period units.
 */
#include "art/noise.h"

#include <algorithm>
#include <cmath>

namespace brindle::art {

std::uint32_t Hash32(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The added constants keep the default zeros of b and c from cancelling their terms. Unsigned
    // overflow wraps by definition, so results are reproducible.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and rounding
    // cannot reach 1.
    return static_cast<float>(Hash32(a, b, c) >> 8) / 16777216.0f;
}

TileableNoise::TileableNoise(std::uint32_t seed, int period) : _period(1) {
    // A power of two, so wrapping is a mask (negative lattice coordinates included).
    while (_period < std::clamp(period, 1, 64)) _period *= 2;
    for (int k = 0; k < MaxOctaves; ++k) {
        const int p = _period << k;
        std::vector<float>& table = _lattice[static_cast<std::size_t>(k)];
        table.resize(static_cast<std::size_t>(p) * static_cast<std::size_t>(p));
        for (int y = 0; y < p; ++y)
            for (int x = 0; x < p; ++x)
                table[static_cast<std::size_t>(y) * p + x] =
                    Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                           seed + static_cast<std::uint32_t>(p));
    }
}

namespace {
float Smooth(float t) {
    // Slope is zero at 0 and 1, so neighbouring cells join without creases.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
int Wrap(int v, int period) {
    // With period 4, -1 & 3 gives 3, where % would give -1.
    return v & (period - 1);
}
}  // namespace

float TileableNoise::SampleOctave(int octave, float x, float y) const {
    const int p = _period << octave;
    const std::vector<float>& table = _lattice[static_cast<std::size_t>(octave)];
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = Wrap(static_cast<int>(fx), p), y0 = Wrap(static_cast<int>(fy), p);
    const int x1 = Wrap(x0 + 1, p), y1 = Wrap(y0 + 1, p);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const std::size_t row0 = static_cast<std::size_t>(y0) * p, row1 = static_cast<std::size_t>(y1) * p;
    const float a = table[row0 + x0], b = table[row0 + x1];
    const float c = table[row1 + x0], d = table[row1 + x1];
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float TileableNoise::Fractal(float x, float y, int octaves) const {
    octaves = std::clamp(octaves, 1, MaxOctaves);
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f, frequency = 1.0f;
    for (int k = 0; k < octaves; ++k) {
        sum += SampleOctave(k, x * frequency, y * frequency) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the total weight, 1.875 for four octaves, keeps the range of a single sample.
    return sum / weight;
}

}  // namespace brindle::art
