/*
 * An audio device that accepts every call and plays nothing, so callers can drive it like a real
 * one; uploads leave the clip untouched and IsSilent reports the silence.
 */
#include <memory>

#include "engine/audio/audio_device.h"

namespace brindle::audio {
namespace {

class NullDevice final : public AudioDevice {
public:
    std::string Name() const override { return "null"; }
    bool IsSilent() const override { return true; }
    void Upload(AudioClip&) override {}
    void Start(int, const VoiceStart&) override {}
    void SetGain(int, float) override {}
    void Stop(int) override {}
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullDevice() {
    return std::make_unique<NullDevice>();
}

}  // namespace brindle::audio
