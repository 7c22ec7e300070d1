#pragma once

#include <memory>

#include "engine/canvas/graphic.h"
#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"
#include "state/writable_property.h"

namespace brindle::canvas {
class Button;
}

namespace brindle {

// The restart-with-turtle button's face: the item picture with the count, or the video picture when
// none is left (the press then plays a video).
class TurtleButton : public scene::Component {
public:
    static constexpr const char* ObjectName = "TurtleButton";
    static constexpr const char* ItemCaption = "Slow run";
    static constexpr const char* VideoCaption = "Watch video";
    static constexpr glm::vec4 BadgeColor{0.13f, 0.16f, 0.24f, 1.0f};

    // Set in the scene.
    canvas::Image* dirtyIndicator = nullptr;
    canvas::Sprite adSprite;
    canvas::Sprite dirtySprite;
    canvas::Text* turtleCountText = nullptr;
    // Optional: the badge behind the count (shown only with a count) and the line under the button.
    scene::GameObject* countBadge = nullptr;
    canvas::Text* captionText = nullptr;

    // The button object with its face and press target under `parent`, and its activator on
    // `activatorHost`, an object that is live from the start (see TurtleButtonActivator).
    static canvas::Button& Build(scene::GameObject& parent, scene::GameObject& activatorHost);

protected:
    void Start() override;
};

// Hides the turtle button until it has earned its place: the player reached stage index 13, or fell
// three times on one stage. From the fourth such fall it is emphasised until the stage changes.
// It must hear every fall, so it sits on an object that is live from the start and shows or hides
// `button`; the game-over buttons themselves stay inactive until the screen first comes up.
class TurtleButtonActivator : public scene::Component {
public:
    // Set in the scene; its own object when unset.
    scene::GameObject* button = nullptr;

    static constexpr const char* ActivatedKey = "turtle_button_activated";
    static constexpr int FallsToUnlock = 3;
    static constexpr int FallsToEmphasize = 4;
    static constexpr int StageToUnlock = 12;  // unlocked once the current stage is past this one

    // Whether the button should be emphasised now; the scene binds its emphasizer to it.
    const rx::ReadOnlyReactiveProperty<bool>& IsEmphasized() const { return _emphasized.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<int>& FallCounter() const { return _counter.AsReadOnly(); }
    bool IsActivated() const { return _activated && _activated->Value(); }

protected:
    void Start() override;

private:
    std::unique_ptr<WritableBoolProperty> _activated;
    rx::ReactiveProperty<int> _counter{0};
    rx::ReactiveProperty<bool> _emphasized{false};
};

}  // namespace brindle
