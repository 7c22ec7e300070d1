#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace brindle::audio {

class AudioClip;

// What a voice is told when it starts. Gains are linear.
struct VoiceStart {
    const AudioClip* clip = nullptr;
    float gain = 1.0f;
    float pitch = 1.0f;
    float reverbSend = 1.0f;
    bool loop = false;
    float pan = 0.0f;  // -1 left to 1 right
};

// The room the reverb send feeds; used only where the device has the effects extension.
struct ReverbSettings {
    float decayTime = 1.2f;  // seconds
    float density = 0.6f;    // 0 to 1
    float diffusion = 0.8f;  // 0 to 1
    float gainHf = 0.6f;     // 0 to 1: darker tails
    float wetGain = 0.25f;   // level of the whole reverb return, 0 to 1
};

// A backend that plays a fixed number of voices. Voice indices run from 0 to VoiceCount - 1 and are
// handed out by the audio system, never by the device.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // What kind of device it is, for the log: "null", "loopback" or the output's own name.
    virtual std::string Name() const = 0;
    virtual bool HasReverb() const { return false; }
    // Nothing it plays is heard anywhere (the null device): a fade need not wait for it.
    virtual bool IsSilent() const { return false; }

    virtual void Upload(AudioClip& clip) = 0;
    virtual void Start(int voice, const VoiceStart& start) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetReverb(const ReverbSettings&) {}

    // Loopback only: mixes the next frames into interleaved stereo; others do nothing.
    virtual bool RendersFrames() const { return false; }
    virtual void Render(std::span<std::int16_t> interleavedStereo) { (void)interleavedStereo; }
};

// Plays nothing; for machines without sound and for headless runs.
std::unique_ptr<AudioDevice> MakeNullDevice();

// The system's default output through OpenAL Soft; none (with `error` set) when it cannot be opened.
std::unique_ptr<AudioDevice> TryOpenOpenAlDevice(int voiceCount, std::string& error);
// OpenAL Soft's loopback device: 16-bit stereo at `sampleRate`, mixed only when Render is called.
std::unique_ptr<AudioDevice> TryOpenLoopbackDevice(int voiceCount, int sampleRate, std::string& error);

}  // namespace brindle::audio
