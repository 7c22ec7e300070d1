#pragma once

#include <cstdint>

namespace brindle {

// A fingerprint of what decides how stages `first` to `last` play: their map codes and tuning. A
// replay keeps the one of the stages it ran through; a game whose fingerprint differs would play
// the taps on another track, so it refuses the replay instead.
std::uint64_t StageDigest(int first, int last);

}  // namespace brindle
