#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle::canvas {
class Button;
class Text;
}  // namespace brindle::canvas

namespace brindle {

// The skip button's progress text, "accumulated/least", white once a skip is possible. It sits beside
// a turtle item's picture, under the skip picture, with the caption below the button, so "3/5" reads
// as three of the five slow runs a skip needs.
class SkipButton : public scene::Component {
public:
    static constexpr const char* ObjectName = "SkipButton";
    static constexpr const char* PictureName = "SkipPicture";
    static constexpr const char* ProgressPictureName = "SkipProgressPicture";
    static constexpr const char* Caption = "Skip stage";
    static constexpr glm::vec4 ReadyColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 NotReadyColor{0.62f, 0.64f, 0.70f, 1.0f};
    static constexpr glm::vec4 ProgressBackColor{0.13f, 0.16f, 0.24f, 0.9f};

    // Set in the scene.
    canvas::Text* skipCountText = nullptr;

    // The button object with its text and activator, under `parent`; bind its click to
    // GameStarter::SkipLevel.
    static canvas::Button& Build(scene::GameObject& parent);

protected:
    void Start() override;
};

// Hides the skip button until the first turtle run.
class SkipButtonActivator : public scene::Component {
public:
    static constexpr const char* ActivatedKey = "skip_button_activated";

    bool IsActivated() const { return _activated && _activated->Value(); }

protected:
    void Start() override;

private:
    std::unique_ptr<WritableBoolProperty> _activated;
};

}  // namespace brindle
