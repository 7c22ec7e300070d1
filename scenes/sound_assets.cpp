/*
 * Sets up the mixer groups and builds the table that ties each sound clip to its pitch, volume,
 * reverb share and group. Make does both in one pass: it creates the groups first, because each
 * table entry stores a pointer to one, then reads the clips from the shared SoundLibrary.
 * GameSoundAssets runs it on the first call and hands out the same table afterwards, so the
 * mixer's starting levels are set just once.
 */
#include "scenes/sound_assets.h"

#include "engine/audio/audio_system.h"
#include "presentation/audio/sound_library.h"
#include "presentation/audio/sound_manager.h"

namespace brindle {
namespace {

// ---- Values set in the scene -----------------------------------------------------------------
//
// The mixer: everything under the master, whose "volume" the sound switch drives; the music sits
// well under the effects so it never covers them.
constexpr const char* EffectsGroupName = "Effects";
constexpr const char* MusicGroupName = "Music";
constexpr const char* InterfaceGroupName = "Interface";
constexpr float EffectsDb = 0.0f;
// Decibels relative to the master: -5.5 is about 0.53 of full amplitude and -4 about 0.63.
constexpr float MusicDb = -5.5f;
constexpr float InterfaceDb = -4.0f;

// How each effect is played. Reverb is the share sent to the room (where the device has it): the
// chimes ring in it, the runner's own noises stay dry.
struct Setting {
    // The constants below fill these by position, so the order matters: Fall{1.0f, 0.9f, 0.4f} is
    // pitch 1, volume 0.9 and reverb 0.4.
    float pitch = 1.0f;
    float volume = 1.0f;
    float reverb = 1.0f;
};
constexpr Setting Fall{1.0f, 0.9f, 0.4f};
constexpr Setting Jump{1.0f, 1.0f, 0.15f};
constexpr Setting Land{1.0f, 1.0f, 0.1f};
constexpr Setting Turn{1.0f, 1.0f, 0.1f};
constexpr Setting Puff{1.0f, 0.6f, 0.3f};
constexpr Setting Gem{1.0f, 0.25f, 0.6f};
constexpr Setting Star{1.0f, 0.85f, 0.7f};
constexpr Setting Clear{1.0f, 0.9f, 0.8f};
constexpr Setting GameOver{1.0f, 0.8f, 0.6f};
constexpr Setting Click{1.0f, 0.6f, 0.0f};
constexpr Setting StoneHit{1.0f, 0.8f, 0.3f};
constexpr Setting Reveal{1.0f, 0.85f, 0.8f};
constexpr Setting Perfect{1.0f, 0.5f, 0.5f};
constexpr float MusicVolume = 1.0f;
constexpr float MenuMusicVolume = 0.8f;

// ---------------------------------------------------------------------------------------------

AudioClipAsset Asset(const audio::AudioClip* clip, Setting s, audio::MixerGroup* group) {
    return AudioClipAsset{clip, s.pitch, s.volume, s.reverb, group};
}

template <typename Clips>
std::vector<AudioClipAsset> Assets(const Clips& clips, Setting s, audio::MixerGroup* group) {
    // Keeps the order of the clips, so entry n plays clip n; an empty set gives an empty list.
    std::vector<AudioClipAsset> list;
    for (const audio::AudioClip* clip : clips) list.push_back(Asset(clip, s, group));
    return list;
}

GameSounds Make() {
    audio::Mixer& mixer = audio::AudioSystem::Main().GetMixer();
    mixer.ExposeVolume(SoundManager::VolumeParameter, mixer.Master());
    GameSounds s;
    // The table keeps these addresses for the rest of the program, so the mixer must not move or
    // drop its groups.
    s.effects = &mixer.FindOrAddGroup(EffectsGroupName, mixer.Master());
    s.music = &mixer.FindOrAddGroup(MusicGroupName, mixer.Master());
    s.interface = &mixer.FindOrAddGroup(InterfaceGroupName, mixer.Master());
    s.effects->SetVolumeDb(EffectsDb);
    s.music->SetVolumeDb(MusicDb);
    s.interface->SetVolumeDb(InterfaceDb);
    // The levels are also stored in the table, next to the groups they were applied to; both come
    // from the same constants and must stay equal.
    s.effectsDb = EffectsDb;
    s.musicDb = MusicDb;
    s.interfaceDb = InterfaceDb;

    SoundLibrary& library = SoundLibrary::Shared();
    const SoundLibrary::Clips& c = library.Effect();
    s.fall = Asset(c.fall, Fall, s.effects);
    s.jump = Assets(c.jump, Jump, s.effects);
    s.land = Asset(c.land, Land, s.effects);
    s.turn = Asset(c.turn, Turn, s.effects);
    s.puff = Asset(c.puff, Puff, s.effects);
    s.gem = Assets(c.gem, Gem, s.effects);
    s.star = Assets(c.star, Star, s.effects);
    s.clear = Asset(c.clear, Clear, s.effects);
    // Related sounds share one setting: both clear sounds use Clear, click and locked use Click,
    // and the two reveal sounds use Reveal. Tuning one of these constants changes each sound that
    // uses it.
    s.clearPerfect = Asset(c.clearPerfect, Clear, s.effects);
    s.gameOver = Asset(c.gameOver, GameOver, s.effects);
    s.click = Asset(c.click, Click, s.interface);
    s.locked = Asset(c.locked, Click, s.interface);
    s.stoneHit = {Asset(c.stoneHit, StoneHit, s.effects)};
    s.revealStart = Asset(c.revealStart, Reveal, s.effects);
    s.revealEnd = Asset(c.revealEnd, Reveal, s.effects);
    s.perfect = Asset(c.perfect, Perfect, s.effects);
    s.musicVolume = MusicVolume;
    s.menuMusicVolume = MenuMusicVolume;
    return s;
}

}  // namespace

const GameSounds& GameSoundAssets() {
    // A local static is built on first use, not at program start, so the audio system and library
    // are not touched before someone asks for the sounds.
    static const GameSounds sounds = Make();
    return sounds;
}

}  // namespace brindle
