#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brindle::art {

// Value noise that wraps every `period` lattice cells (rounded up to a power of two, at most 64), so ground
// textures tile without a seam. Pure integer hashing: the same bytes on every machine, and the game's
// generator is left alone. The lattice values of every octave are tabulated up front, so sampling is a few
// lookups.
class TileableNoise {
public:
    static constexpr int MaxOctaves = 6;

    TileableNoise(std::uint32_t seed, int period);

    // About 0..1; x and y in lattice units.
    float Sample(float x, float y) const { return SampleOctave(0, x, y); }
    // Sum of `octaves` samples (at most MaxOctaves), each at twice the frequency and half the
    // weight of the one before; about 0..1.
    float Fractal(float x, float y, int octaves) const;

private:
    float SampleOctave(int octave, float x, float y) const;

    int _period;
    // Octave k wraps at period << k.
    std::array<std::vector<float>, MaxOctaves> _lattice;
};

// A well-mixed 32-bit hash, for per-pixel or per-object jitter.
std::uint32_t Hash32(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// Hash32 as a float in [0, 1).
float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

}  // namespace brindle::art
