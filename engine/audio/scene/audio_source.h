#pragma once

#include "engine/audio/audio_system.h"
#include "engine/scene/component.h"

namespace brindle::audio {

class AudioClip;
class MixerGroup;

// A scene object's player of sounds. One-shots overlap whatever the source already plays; Play()
// runs `clip` as the source's one main sound (looping when `loop`), replacing the last one. The
// settings are read when a sound starts. Everything the source plays stops when it is disabled or
// destroyed.
class AudioSource : public scene::Component {
public:
    explicit AudioSource(AudioSystem& system = AudioSystem::Main()) : _system(system) {}

    const AudioClip* clip = nullptr;
    // None plays straight into the master.
    MixerGroup* outputAudioMixerGroup = nullptr;
    float pitch = 1.0f;
    float volume = 1.0f;
    // How much goes to the reverb, 0 to 1.
    float reverbZoneMix = 1.0f;
    bool loop = false;
    // -1 left, 0 the middle, 1 right; read when a sound starts.
    float panStereo = 0.0f;

    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Play();
    void Stop();
    // Sets `volume` and applies it to the main sound at once (one-shots keep theirs).
    void SetVolume(float newVolume);
    // Whether the main sound (Play) is still playing.
    bool IsPlaying() const;

protected:
    void OnDisable() override;

private:
    PlayRequest Request(const AudioClip& sound, float volumeScale, bool looping) const;

    AudioSystem& _system;
    VoiceHandle _main;
};

}  // namespace brindle::audio
