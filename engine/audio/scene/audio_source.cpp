/*
 * Turns a scene object's sound settings into play requests for the audio system. Only the handle
 * of the main sound is kept; one-shots are known to the system by their owner alone.
 */
#include "engine/audio/scene/audio_source.h"

namespace brindle::audio {

PlayRequest AudioSource::Request(const AudioClip& sound, float volumeScale, bool looping) const {
    PlayRequest request;
    request.clip = &sound;
    request.group = outputAudioMixerGroup;
    request.volume = volume * volumeScale;
    request.pitch = pitch;
    request.reverbSend = reverbZoneMix;
    request.loop = looping;
    // The owner is what lets OnDisable stop one-shots, whose handles are thrown away.
    request.owner = this;
    request.pan = panStereo;
    return request;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsLive()) return;
    (void)_system.Play(Request(oneShot, volumeScale, false));
}

void AudioSource::Play() {
    // Before the checks, so the old sound ends even when no new one can start.
    Stop();
    if (!IsLive() || !clip) return;
    _main = _system.Play(Request(*clip, 1.0f, loop));
}

void AudioSource::Stop() {
    _system.Stop(_main);
    _main = {};
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    _system.SetVolume(_main, newVolume);
}

bool AudioSource::IsPlaying() const {
    return _system.IsPlaying(_main);
}

void AudioSource::OnDisable() {
    _main = {};
    _system.StopAllOf(this);
}

}  // namespace brindle::audio
