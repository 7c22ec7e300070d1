#include "presentation/audio/world_music.h"

#include <algorithm>

#include "engine/audio/scene/audio_source.h"
#include "engine/core/frame_loop.h"
#include "generation/level_gimmick.h"
#include "state/level.h"

namespace brindle {

void WorldMusic::Start() {
    Level::Current()
        .Subscribe([this](int level) {
            _world = static_cast<int>(LevelGimmick::Get(level));
            if (_loaded) Enter(_world);
        })
        .AddTo(Lifetime());
}

void WorldMusic::Enter(int world) {
    if (world == _playing || world < 0 || world >= WorldCount) return;
    const bool first = _playing < 0;
    _playing = world;
    _current = first ? _current : 1 - _current;
    audio::AudioSource* next = audioSources[static_cast<std::size_t>(_current)];
    if (!next) return;
    // The first loop fades in from silence as well; the last one fades out under the new one.
    _fade = 0.0f;
    next->clip = _clips[static_cast<std::size_t>(world)];
    next->loop = true;
    next->volume = 0.0f;
    if (next->clip)
        next->Play();
    else
        next->Stop();
}

void WorldMusic::Update() {
    const float delta = core::MainLoop().GetClock().UnscaledDeltaTime();
    if (!_loaded) {
        _waited += delta;
        if (_waited < startDelay) return;
        if (loadClips) _clips = loadClips();
        _loaded = true;
        Enter(_world);
        return;
    }
    if (_fade >= 1.0f) return;
    _fade = fadeSeconds > 0.0f ? std::min(1.0f, _fade + delta / fadeSeconds) : 1.0f;
    audio::AudioSource* in = audioSources[static_cast<std::size_t>(_current)];
    audio::AudioSource* out = audioSources[static_cast<std::size_t>(1 - _current)];
    if (in) in->SetVolume(volume * _fade);
    if (out && out->IsPlaying()) {
        out->SetVolume(volume * (1.0f - _fade));
        if (_fade >= 1.0f) out->Stop();
    }
}

}  // namespace brindle
