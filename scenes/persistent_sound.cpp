#include "scenes/persistent_sound.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/scene/audio_source.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/mixer_volumes.h"
#include "presentation/audio/sound_library.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/audio/world_music.h"
#include "scenes/sound_assets.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// The room every effect sends its reverb share to: small and soft, so chimes bloom a little and
// nothing smears.
constexpr audio::ReverbSettings Room{1.1f, 0.5f, 0.85f, 0.5f, 0.22f};
// The music comes in a second after the game starts and cross-fades between loops; under the
// game-over screen the run's loop drops to this share, so the sting and the buttons come first.
constexpr float MusicStartDelay = 1.0f;
constexpr float MusicFadeSeconds = 1.5f;
constexpr float MusicUnderGameOver = 0.45f;

// ---------------------------------------------------------------------------------------------

}  // namespace

void BuildPersistentSound(scene::Scene& scene) {
    const GameSounds& sounds = GameSoundAssets();
    audio::AudioSystem::Main().SetReverb(Room);

    scene::GameObject& sound = scene.CreateObject("Sound");
    sound.AddComponent<SoundManager>().audioMixerGroup = sounds.effects;
    auto& volumes = sound.AddComponent<MixerVolumes>();
    volumes.music = {sounds.music, sounds.musicDb};
    volumes.effects = {MixerVolumes::Group{sounds.effects, sounds.effectsDb},
                       MixerVolumes::Group{sounds.interface, sounds.interfaceDb}};

    scene::GameObject& musicObject = sound.AddChild("WorldMusic");
    auto& music = musicObject.AddComponent<WorldMusic>();
    for (auto*& source : music.audioSources) {
        source = &musicObject.AddComponent<audio::AudioSource>();
        source->outputAudioMixerGroup = sounds.music;
        source->reverbZoneMix = 0.0f;
    }
    music.volume = sounds.musicVolume;
    music.menuVolume = sounds.menuMusicVolume;
    music.gameOverLevel = MusicUnderGameOver;
    music.startDelay = MusicStartDelay;
    music.fadeSeconds = MusicFadeSeconds;
    static_assert(WorldMusic::MenuLoop == SoundLibrary::MenuLoop,
                  "the music and the library number loops alike");
    music.prefetch = [](int loop) { SoundLibrary::Shared().PrefetchMusic(loop); };
    music.loadClip = [](int loop) { return SoundLibrary::Shared().MusicLoop(loop); };
}

}  // namespace brindle
