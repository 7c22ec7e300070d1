/*
 * Hashes the four corners of the unit cell around a point through a shuffled byte table, then
 * blends the corners' gradient values into one number. The table is built once, on first use, from
 * its own generator, so noise neither reads nor advances the shared random state. After that the
 * result depends on x and y alone.
 */
#include "engine/random/perlin_noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/random/random.h"

namespace brindle::random {
namespace {

constexpr int32_t PermutationSeed = 0x5EED;

// The 256 shuffled bytes are stored twice so nested lookups need no wrapping: the largest index is
// 255 + 255 + 1 = 511.
struct Permutation {
    std::array<uint8_t, 512> p{};
    Permutation() {
        std::array<uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        IndependentRandom rng(PermutationSeed);
        // Fisher-Yates from the top down, one draw per step; changing the order or number of draws
        // changes the whole pattern.
        for (uint32_t i = 255; i > 0; --i) {
            const auto j = static_cast<uint32_t>(rng.NextUInt64() % (i + 1));
            const uint8_t swap = base[i];
            base[i] = base[j];
            base[j] = swap;
        }
        for (size_t i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};

const Permutation& Table() {
    static const Permutation table;
    return table;
}

// Quintic ease with zero slope at 0 and 1, which hides creases between cells. For t = 0.5, inner
// is -12, outer is 4 and the result is 0.5.
float Fade(float t) {
    const float inner = t * 6.0f - 15.0f;
    const float outer = t * inner + 10.0f;
    return t * t * t * outer;
}

float Lerp(float a, float b, float t) {
    const float step = (b - a) * t;
    return a + step;
}

// Eight gradient directions: the axes and the diagonals.
float Gradient(uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    const auto& p = Table().p;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Masking the signed integer also wraps negatives: x = -0.25 floors to -1, giving column 255
    // and dx = 0.75.
    const auto xi = static_cast<size_t>(static_cast<int64_t>(fx) & 255);
    const auto yi = static_cast<size_t>(static_cast<int64_t>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);

    const uint8_t aa = p[p[xi] + yi];
    const uint8_t ab = p[p[xi] + yi + 1];
    const uint8_t ba = p[p[xi + 1] + yi];
    const uint8_t bb = p[p[xi + 1] + yi + 1];

    // Each gradient takes the offset from its own corner, hence the -1 on the far sides.
    const float bottom = Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1.0f, dy), u);
    const float top = Lerp(Gradient(ab, dx, dy - 1.0f), Gradient(bb, dx - 1.0f, dy - 1.0f), u);
    const float n = Lerp(bottom, top, v);

    // The diagonal gradients reach about +-1; mapping that onto [0, 1] keeps 0.5 at the lattice.
    const float half = n * 0.5f;
    float value = half + 0.5f;
    if (value < 0.0f) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    return value;
}

}  // namespace brindle::random
