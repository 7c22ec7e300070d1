#pragma once

#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
class Toggle;
}  // namespace brindle::canvas

namespace brindle {

// The push and sound switches: each shows its stored setting and hands the player's flips on.
class Options : public scene::Component {
public:
    // Set in the scene.
    canvas::Toggle* pushNotificationToggle = nullptr;
    canvas::Toggle* soundToggle = nullptr;

protected:
    void Start() override;
};

// Opens the privacy policy from its own button.
class PrivacyPolicyButton : public scene::Component {
public:
    // Set in the scene.
    canvas::Button* button = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
