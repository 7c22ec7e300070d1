#pragma once

#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
class Text;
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

// Opens the privacy policy from its own button. When no browser takes the link, `notice` says so
// with the address for `noticeSeconds`, so the press is not met with nothing.
class PrivacyPolicyButton : public scene::Component {
public:
    static constexpr const char* NoBrowserText = "No browser could open the privacy page:\n";

    // Set in the scene.
    canvas::Button* button = nullptr;
    scene::GameObject* notice = nullptr;
    canvas::Text* noticeText = nullptr;
    float noticeSeconds = 5.0f;

protected:
    void Start() override;
    void Update() override;

private:
    float _noticeLeft = 0.0f;
};

}  // namespace brindle
