#pragma once

#include <array>

#include "art/sound/synth.h"

namespace brindle::art::sound {

// Every sound effect of the game, in one key (C major): soft, short and each clearly its own.
struct SoundEffects {
    static constexpr int Rate = 48000;
    static constexpr int JumpTakes = 3;
    static constexpr int StarNotes = 3;
    static constexpr int GemTakes = 2;

    Buffer fall;
    std::array<Buffer, JumpTakes> jump;
    Buffer land;
    Buffer turn;
    Buffer puff;
    std::array<Buffer, GemTakes> gem;
    // The first, second and third star of a run, each higher than the one before.
    std::array<Buffer, StarNotes> star;
    Buffer clear;
    Buffer clearPerfect;
    Buffer gameOver;
    Buffer click;
    Buffer locked;
    Buffer stoneHit;
    Buffer revealStart;
    Buffer revealEnd;
    // A perfect tap: a short high bell, played higher for each one in a row.
    Buffer perfect;
};

SoundEffects SynthesizeEffects();

}  // namespace brindle::art::sound
