#pragma once

#include <vector>

#include "presentation/audio/audio_clip_asset.h"

namespace brindle::audio {
class AudioClip;
class MixerGroup;
}  // namespace brindle::audio

namespace brindle {

// The game's sound assets: every synthesised clip with the pitch, volume, reverb send and mixer
// group it is played with. Made once per process, on first use (which also makes the mixer's
// groups); every scene builder takes its assets from here.
struct GameSounds {
    audio::MixerGroup* effects = nullptr;
    audio::MixerGroup* music = nullptr;
    audio::MixerGroup* interface = nullptr;
    // The level each group is mixed at, heard at the player's volume 100.
    float effectsDb = 0.0f;
    float musicDb = 0.0f;
    float interfaceDb = 0.0f;

    AudioClipAsset fall;
    std::vector<AudioClipAsset> jump;
    AudioClipAsset land;
    AudioClipAsset turn;
    AudioClipAsset puff;
    std::vector<AudioClipAsset> gem;
    std::vector<AudioClipAsset> star;
    AudioClipAsset clear;
    AudioClipAsset clearPerfect;
    AudioClipAsset gameOver;
    AudioClipAsset click;
    // A press on a stage not yet open.
    AudioClipAsset locked;
    // The gem screens': one hit of the stone (a list, as the stone takes several), the reveal's start
    // and end.
    std::vector<AudioClipAsset> stoneHit;
    AudioClipAsset revealStart;
    AudioClipAsset revealEnd;
    // A perfect tap; played a step higher for each one in a row.
    AudioClipAsset perfect;
    // The music's levels on `music`, a world's loop and the menus' (the loops come from the sound
    // library when the music starts).
    float musicVolume = 1.0f;
    float menuMusicVolume = 1.0f;
};

const GameSounds& GameSoundAssets();

}  // namespace brindle
