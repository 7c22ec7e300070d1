#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brindle::audio {

// A mono sound held in memory as 16-bit samples. Made once (AudioSystem::CreateClip) and kept for the
// life of the process, so anything may hold a pointer to it.
class AudioClip {
public:
    AudioClip(std::string name, std::span<const float> samples, int sampleRate);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    std::span<const std::int16_t> Samples() const { return _samples; }
    double Seconds() const { return static_cast<double>(_samples.size()) / _sampleRate; }

    // The device's copy of the samples; 0 while none is uploaded.
    std::uint32_t DeviceBuffer() const { return _deviceBuffer; }
    void SetDeviceBuffer(std::uint32_t buffer) { _deviceBuffer = buffer; }

private:
    std::string _name;
    int _sampleRate;
    std::vector<std::int16_t> _samples;
    std::uint32_t _deviceBuffer = 0;
};

}  // namespace brindle::audio
