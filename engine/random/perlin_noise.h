#pragma once

namespace brindle::random {

// Deterministic two-dimensional gradient (Perlin) noise with values in [0, 1], 0.5 at every lattice
// point. The permutation comes from a fixed seed, so the background looks the same on every machine.
// The lattice repeats every 256 units.
float PerlinNoise(float x, float y);

}  // namespace brindle::random
