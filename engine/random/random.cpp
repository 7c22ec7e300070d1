/*
 * Provides a shared four-word xorshift state behind Random and a separate 64-bit state inside each
 * IndependentRandom. One mixing function serves both: it expands seeds for the first and produces
 * the outputs of the second. An extra or missing shared draw shifts every later result until the
 * next InitState.
 */
#include "engine/random/random.h"

namespace brindle::random {
namespace {

constexpr uint64_t SplitMix64(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct XorShift128 {
    uint32_t x, y, z, w;
};

constexpr XorShift128 Seeded(int32_t seed) {
    // The unsigned cast stops sign extension: seed -1 starts from 0xFFFFFFFF, not from 64 set
    // bits.
    uint64_t sm = static_cast<uint32_t>(seed);
    const uint64_t a = SplitMix64(sm);
    const uint64_t b = SplitMix64(sm);
    XorShift128 s{static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(a), static_cast<uint32_t>(b >> 32),
                  static_cast<uint32_t>(b)};
    // Xorshift maps an all-zero state to itself, so it would output zero forever.
    if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;
    return s;
}

// Constant-initialized, so draws made during static initialization or before InitState behave as
// with seed 0.
constinit XorShift128 g_state = Seeded(0);

uint32_t Next() {
    const uint32_t t = g_state.x ^ (g_state.x << 11);
    g_state.x = g_state.y;
    g_state.y = g_state.z;
    g_state.z = g_state.w;
    g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
    return g_state.w;
}

}  // namespace

void Random::InitState(int32_t seed) {
    g_state = Seeded(seed);
}

int32_t Random::RangeInt(int32_t minInclusive, int32_t maxExclusive) {
    const uint32_t bits = Next();
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting because the span can exceed int32_t. For [10, 16) and bits =
    // 0x80000000, the span is 6, the offset 3 and the result 13.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t offset = (static_cast<uint64_t>(bits) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(offset));
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    const uint32_t bits = Next();
    // 24 bits convert to float exactly; all 32 would be rounded.
    const float u = static_cast<float>(bits >> 8) / 16777215.0f;
    // Separate statements keep the compiler from fusing the multiply-add, which would change bits.
    const float scaled = (maxInclusive - minInclusive) * u;
    float value = minInclusive + scaled;
    // Reversed bounds are accepted, so the clamp limits are sorted first.
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return value;
}

IndependentRandom::IndependentRandom(int32_t seed) : _state(static_cast<uint32_t>(seed)) {}

uint64_t IndependentRandom::NextUInt64() {
    return SplitMix64(_state);
}

double IndependentRandom::NextDouble() {
    // 53 bits fit a double exactly, so nothing rounds up to 1.0.
    return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53;
}

}  // namespace brindle::random
