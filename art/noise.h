#pragma once

#include <cstdint>

namespace brindle::art {

// Value noise that wraps every `period` lattice cells, so ground textures tile without a seam.
// Pure integer hashing: the same bytes on every machine, and the game's generator is left alone.
class TileableNoise {
public:
    TileableNoise(std::uint32_t seed, int period);

    // About 0..1; x and y in lattice units.
    float Sample(float x, float y) const;
    // Sum of `octaves` samples, each at twice the frequency and half the weight; about 0..1.
    float Fractal(float x, float y, int octaves) const;

private:
    float Lattice(int x, int y, int period) const;
    std::uint32_t _seed;
    int _period;
};

// A well-mixed 32-bit hash, for per-pixel or per-object jitter.
std::uint32_t Hash32(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// Hash32 as a float in [0, 1).
float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

}  // namespace brindle::art
