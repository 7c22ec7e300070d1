#pragma once

#include "art/sound/synth.h"

namespace brindle::art::sound {

// A calm loop for each world (one per stage gimmick, 0 to WorldCount - 1): soft pads, a round bass
// and a sparse plucked tune, at a lower rate than the effects (soft as it is, nothing in it needs more).
// The end runs on into the start, so the loop joins without a seam.
inline constexpr int MusicRate = 16000;
inline constexpr int WorldCount = 7;

Buffer SynthesizeWorldMusic(int world);
// The menus' own loop: slower and sparser than any world's, so the title page is calm.
Buffer SynthesizeMenuMusic();

}  // namespace brindle::art::sound
