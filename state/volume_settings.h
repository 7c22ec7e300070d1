#pragma once

#include "engine/rx/reactive_property.h"

namespace brindle {

// The player's music and effects volumes, 0 (silence) to 100 (as mixed), stored under
// "music_volume" and "effects_volume". Values outside the range, from a hand-edited store, are
// clamped on load with a log line and written back. A register of the game session.
class VolumeSettings {
public:
    static constexpr const char* MusicKey = "music_volume";
    static constexpr const char* EffectsKey = "effects_volume";
    static constexpr int Max = 100;

    static const rx::ReadOnlyReactiveProperty<int>& Music();
    static const rx::ReadOnlyReactiveProperty<int>& Effects();
    // Clamped to 0..Max.
    static void SetMusic(int volume);
    static void SetEffects(int volume);

    // The gain of a volume in decibels: 0 at Max, -6 at half, -80 (the mixer's silence) at 0.
    static float GainDb(int volume);
};

}  // namespace brindle
