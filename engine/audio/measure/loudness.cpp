/*
 * Boils a stretch of a WavSound down to one decibel figure and picks ranked values out of lists of
 * numbers, both answering LoudnessFloorDb when there is nothing to measure.
 */
#include "engine/audio/measure/loudness.h"

#include <algorithm>
#include <cmath>

namespace brindle::audio {

double RmsDb(const WavSound& sound, double from, double to, int channel) {
    if (sound.rate <= 0 || sound.channels <= 0 || channel >= sound.channels) return LoudnessFloorDb;
    const auto frames = static_cast<double>(sound.Frames());
    // Times round down to frame indexes and are clamped to the sound, `last` excluded: at 48000
    // Hz, 0.5 to 1.0 s covers frames 24000 to 47999.
    const auto first = static_cast<std::size_t>(std::clamp(std::floor(from * sound.rate), 0.0, frames));
    const auto last = static_cast<std::size_t>(std::clamp(std::floor(to * sound.rate), 0.0, frames));
    if (last <= first) return LoudnessFloorDb;
    const auto channels = static_cast<std::size_t>(sound.channels);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t f = first; f < last; ++f)
        for (std::size_t c = 0; c < channels; ++c) {
            if (channel >= 0 && c != static_cast<std::size_t>(channel)) continue;
            const double s = sound.samples[f * channels + c];
            sum += s * s;
            ++count;
        }
    const double mean = sum / static_cast<double>(count);
    if (mean <= 0.0) return LoudnessFloorDb;
    // The mean is already squared, hence 10 and not 20: a steady 0.5 has mean 0.25, about -6 dB.
    return std::max(LoudnessFloorDb, 10.0 * std::log10(mean));
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return LoudnessFloorDb;
    std::sort(values.begin(), values.end());
    // The rank may fall between two values and is then interpolated: four values at q 0.5 give
    // rank 1.5, halfway between the second and third.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const auto high = std::min(values.size() - 1, low + 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

}  // namespace brindle::audio
