#pragma once

#include <span>
#include <vector>

#include "engine/audio/measure/wav_reader.h"

namespace brindle::audio {

// Levels in dB relative to full scale, from the root mean square of the samples: a full-scale square
// wave is 0, a full-scale sine -3. Silence reads as Floor, never minus infinity.
constexpr double LoudnessFloorDb = -120.0;

// The level of [from, to) seconds: every channel (`channel` < 0) or one of them. A stretch outside
// the sound, or empty, is silence.
double RmsDb(const WavSound& sound, double from, double to, int channel = -1);

// Sorted copies and their quantiles (0.5 the median); an empty list reads as the floor.
double Quantile(std::vector<double> values, double q);

}  // namespace brindle::audio
