#include "scenes/persistent_sound.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/game_object.h"
#include "presentation/audio/sound_manager.h"

namespace brindle {
namespace {

// Values set in the scene: the mixer's groups under the master, and the parameter the switch drives.
constexpr const char* EffectsGroupName = "Effects";
constexpr const char* MusicGroupName = "Music";

}  // namespace

void BuildPersistentSound(scene::Scene& scene) {
    audio::Mixer& mixer = audio::AudioSystem::Main().GetMixer();
    mixer.ExposeVolume(SoundManager::VolumeParameter, mixer.Master());
    audio::MixerGroup& effects = mixer.FindOrAddGroup(EffectsGroupName, mixer.Master());
    mixer.FindOrAddGroup(MusicGroupName, mixer.Master());

    scene::GameObject& sound = scene.CreateObject("Sound");
    sound.AddComponent<SoundManager>().audioMixerGroup = &effects;
}

}  // namespace brindle
