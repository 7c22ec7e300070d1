#pragma once

#include "engine/scene/component.h"

namespace brindle::canvas {
class Toggle;
}

namespace brindle {

// Shows the stored sound setting on a switch and hands the player's flips to SoundManager::SetSound.
class SoundSettingToggle : public scene::Component {
public:
    canvas::Toggle* soundToggle = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
