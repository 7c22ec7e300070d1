#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace brindle::audio {

// A mono sound held in memory as 16-bit samples. Made once (AudioSystem::CreateClip) and kept for the
// life of the process, so anything may hold a pointer to it.
class AudioClip {
public:
    AudioClip(std::string name, std::span<const float> samples, int sampleRate);
    // A clip whose samples `make` gives the first time they are wanted (played, measured or handed
    // to a device), once: a sound never played is never made.
    AudioClip(std::string name, int sampleRate, std::function<std::vector<float>()> make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    std::span<const std::int16_t> Samples() const {
        Make();
        return _samples;
    }
    double Seconds() const { return static_cast<double>(Samples().size()) / _sampleRate; }
    // False while a clip made on first use has not been wanted yet.
    bool IsMade() const { return _ready.load(std::memory_order_acquire); }
    bool MadeOnFirstUse() const { return _onFirstUse; }

    // The device's copy of the samples; 0 while none is uploaded.
    std::uint32_t DeviceBuffer() const { return _deviceBuffer; }
    void SetDeviceBuffer(std::uint32_t buffer) { _deviceBuffer = buffer; }

private:
    void Make() const;
    void Store(std::span<const float> samples) const;

    std::string _name;
    int _sampleRate;
    bool _onFirstUse = false;
    mutable std::vector<std::int16_t> _samples;
    mutable std::function<std::vector<float>()> _make;
    mutable std::once_flag _made;
    mutable std::atomic<bool> _ready{false};
    std::uint32_t _deviceBuffer = 0;
};

}  // namespace brindle::audio
