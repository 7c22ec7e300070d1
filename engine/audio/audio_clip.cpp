/*
 * Turns float samples into the 16-bit form a clip keeps, at construction or, through Make, the
 * first time they are wanted.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace brindle::audio {

AudioClip::AudioClip(std::string name, std::span<const float> samples, int sampleRate)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 48000), _ready(true) {
    Store(samples);
}

AudioClip::AudioClip(std::string name, int sampleRate, std::function<std::vector<float>()> make)
    : _name(std::move(name)),
      _sampleRate(sampleRate > 0 ? sampleRate : 48000),
      _onFirstUse(true),
      _make(std::move(make)) {}

void AudioClip::Make() const {
    if (_ready.load(std::memory_order_acquire)) return;
    std::call_once(_made, [this] {
        Store(_make());
        // Lets go of whatever the generator captured. _ready is set last, so a thread that sees it
        // true also sees the finished samples.
        _make = nullptr;
        _ready.store(true, std::memory_order_release);
    });
}

void AudioClip::Store(std::span<const float> samples) const {
    _samples.reserve(samples.size());
    for (float s : samples) {
        // A 2.0 is clamped and stored as 32767, a NaN as 0.
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        _samples.push_back(static_cast<std::int16_t>(std::lrint(clamped * 32767.0f)));
    }
}

}  // namespace brindle::audio
