#pragma once

// The one process-wide seeded generator that every stage's track and tuning draw from, plus the
// separate generator of the jump-tile ratio.
//
// Why these algorithms: a stage must have the same track on every machine, compiler and standard
// library, so nothing here touches <random>'s distributions (their mappings are unspecified) or
// floating-point library functions. Every step is plain 32/64-bit integer arithmetic.
//
// Random (process-wide): Marsaglia's xorshift128, four 32-bit words x, y, z, w; one step is
//     t = x ^ (x << 11); x = y; y = z; z = w; w = w ^ (w >> 19) ^ t ^ (t >> 8); output w.
//   InitState(seed): the seed, as its 32-bit two's-complement pattern, starts a splitmix64 sequence;
//   its first output gives (x, y) as (high, low) halves, its second gives (z, w). An all-zero state
//   (never produced in practice) is replaced by w = 1.
//   RangeInt(min, max), half-open [min, max): with n = max - min as an unsigned span,
//     min + floor(output * n / 2^32) (multiply-shift, so one step per draw, no rejection loop);
//     when max <= min it still takes one step and returns min.
//   RangeFloat(min, max), closed [min, max]: u = float(output >> 8) / 16777215 (0 and 1 both
//     reachable, 2^24 evenly spaced values), then min + (max - min) * u in single precision,
//     clamped into the bounds against rounding.
//   Each draw is exactly one step, so "k draws after a reseed" names one state.
//
// IndependentRandom: splitmix64 seeded with the 32-bit pattern of the seed; NextDouble() is the top
// 53 bits of the next output times 2^-53, in [0, 1). It never touches Random's state.

#include <cstdint>

namespace brindle::random {

// Main thread only: one state for the whole process, as the generation order relies on.
class Random {
public:
    static void InitState(int32_t seed);
    static int32_t RangeInt(int32_t minInclusive, int32_t maxExclusive);
    static float RangeFloat(float minInclusive, float maxInclusive);
};

class IndependentRandom {
public:
    explicit IndependentRandom(int32_t seed);
    uint64_t NextUInt64();
    double NextDouble();

private:
    uint64_t _state;
};

}  // namespace brindle::random
