#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace brindle::audio {

AudioClip::AudioClip(std::string name, std::span<const float> samples, int sampleRate)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 48000) {
    _samples.reserve(samples.size());
    for (float s : samples) {
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        _samples.push_back(static_cast<std::int16_t>(std::lrint(clamped * 32767.0f)));
    }
}

}  // namespace brindle::audio
