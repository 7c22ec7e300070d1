#pragma once

#include <array>

#include "engine/scene/component.h"

namespace brindle::audio {
class MixerGroup;
}

namespace brindle {

// Sets the mixer groups to their mixed level plus the player's volume for them (VolumeSettings),
// at once and on every change. The sound switch still mutes everything above them, at the master.
class MixerVolumes : public scene::Component {
public:
    struct Group {
        audio::MixerGroup* group = nullptr;
        float mixedDb = 0.0f;  // the level the scene mixes it at, heard at volume 100
    };

    // Set in the scene: the music group, and the groups the effects volume drives.
    Group music;
    std::array<Group, 2> effects{};

protected:
    void Start() override;
};

}  // namespace brindle
