#pragma once

#include "engine/audio/mixer.h"

namespace brindle::audio {

// The process's audio: the mixer the game routes its sounds through (and, beside it, the device).
// Reached through Main() only, so it can move into an engine context as one piece.
class AudioSystem {
public:
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Mixer& GetMixer() { return _mixer; }

    // Made on first use; lives until the process ends.
    static AudioSystem& Main();

private:
    Mixer _mixer;
};

}  // namespace brindle::audio
