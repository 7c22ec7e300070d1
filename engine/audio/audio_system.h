#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/rx/subscription.h"

namespace brindle::core {
class FrameLoop;
}

namespace brindle::audio {

// A sound to start. Volume is linear, on top of the group's faders; the owner is whoever may stop it.
struct PlayRequest {
    const AudioClip* clip = nullptr;
    const MixerGroup* group = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    float reverbSend = 1.0f;
    bool loop = false;
    const void* owner = nullptr;
    // Where it is heard between the speakers: -1 all left, 0 the middle, 1 all right.
    float pan = 0.0f;
};

// One started sound; stale once the sound ended or its voice went to another.
struct VoiceHandle {
    int voice = -1;
    std::uint32_t generation = 0;
};

// What the play listener hears of every sound that starts.
struct PlayEvent {
    // The frame it started in, counted from 1: one more than the updates the system has had.
    std::uint64_t frame;
    const AudioClip& clip;
    const MixerGroup* group;
    float pitch;
    float volume;
    // The group (or one above it) is at the mixer's floor: nothing is heard.
    bool muted;
    float pan;
};

// The process's audio: the mixer, the clips, a fixed pool of voices and the device they play on.
// Playing a sound takes a free voice (or the oldest one-shot when all are busy) and allocates
// nothing. Process-wide by nature: one output device a process, opened by the app before any game
// context (a headless game's comes later, nested) and kept across them; the clips are made once.
// Reached through Main() only. Main thread only.
class AudioSystem {
public:
    static constexpr int VoiceCount = 32;
    static constexpr int LoopbackRate = 48000;
    static constexpr int LoopbackChannels = 2;
    // A voice is taken back a little after its clip ends, so a device that runs behind the game's
    // clock still plays it out.
    static constexpr double ReleaseMargin = 0.1;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Mixer& GetMixer() { return _mixer; }

    // Devices. Opening one closes the last and uploads every clip again.
    // The system's output, or the null device (one log line saying why) when there is none.
    void OpenDefaultDevice();
    // Mixes only in Update, `frames` at a time, handing each block (interleaved 16-bit stereo at
    // LoopbackRate) to `sink`. False (one log line, null device) when OpenAL Soft cannot loop back.
    using BlockSink = std::function<void(std::span<const std::int16_t>)>;
    bool OpenLoopbackDevice(BlockSink sink);
    void OpenNullDevice();
    std::string DeviceName() const;
    bool HasReverb() const { return _device && _device->HasReverb(); }
    void SetReverb(const ReverbSettings& settings);

    // The clip stays for the life of the system; names need not be unique.
    const AudioClip& CreateClip(std::string name, std::span<const float> samples, int sampleRate);
    // A clip made when first played (or measured): see AudioClip's constructor with `make`.
    const AudioClip& CreateClipOnFirstUse(std::string name, int sampleRate,
                                          std::function<std::vector<float>()> make);

    VoiceHandle Play(const PlayRequest& request);
    void Stop(VoiceHandle handle);
    // A playing sound's own volume (linear, before the faders), as for a fade.
    void SetVolume(VoiceHandle handle, float volume);
    bool IsPlaying(VoiceHandle handle) const;
    void StopAllOf(const void* owner);
    int ActiveVoices() const;

    // Fades everything out over `seconds` and stops it: the output in real time (this waits), the
    // loopback by mixing that much more. Sounds started afterwards play at full level again.
    void FadeOutAll(double seconds);

    // Every sound that starts, as it starts (for the sound log). One listener; an empty one removes it.
    using PlayListener = std::function<void(const PlayEvent&)>;
    void SetPlayListener(PlayListener listener) { _listener = std::move(listener); }

    // Takes back finished voices, follows the mixer's faders and, on the loopback device, mixes
    // `seconds` of sound. The frame loop calls it once per frame (AttachTo).
    void Update(double seconds);
    rx::Subscription AttachTo(core::FrameLoop& loop);

    // Made on first use; lives until the process ends.
    static AudioSystem& Main();

private:
    struct Voice {
        const void* owner = nullptr;
        const MixerGroup* group = nullptr;
        float volume = 0.0f;
        double endTime = 0.0;  // game-clock seconds; never for a loop
        std::uint64_t startOrder = 0;
        std::uint32_t generation = 0;
        bool active = false;
        bool loop = false;
    };

    void UseDevice(std::unique_ptr<AudioDevice> device);
    int TakeVoice();
    void Release(int index);
    float GainOf(const Voice& voice) const;

    Mixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    std::vector<std::unique_ptr<AudioClip>> _clips;
    std::array<Voice, VoiceCount> _voices{};
    std::uint64_t _startCount = 0;
    double _time = 0.0;
    std::uint64_t _updates = 0;
    std::uint32_t _mixerRevision = 0;
    ReverbSettings _reverb;
    PlayListener _listener;
    BlockSink _sink;
    std::vector<std::int16_t> _block;
    double _pendingFrames = 0.0;
    float _fade = 1.0f;  // the whole output's level during FadeOutAll
};

}  // namespace brindle::audio
