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

// The restart-with-turtle button's face: the item count, or the video mark when none is left.
class TurtleButton : public scene::Component {
public:
    static constexpr const char* ObjectName = "TurtleButton";

    // Set in the scene.
    canvas::Image* dirtyIndicator = nullptr;
    canvas::Sprite adSprite;
    canvas::Sprite dirtySprite;
    canvas::Text* turtleCountText = nullptr;

    // The button object with its face, activator and press target, under `parent`.
    static canvas::Button& Build(scene::GameObject& parent);

protected:
    void Start() override;
};

// Hides the turtle button until it has earned its place: the player reached stage index 13, or fell
// three times on one stage. From the fourth such fall it is emphasised until the stage changes.
class TurtleButtonActivator : public scene::Component {
public:
    static constexpr const char* ActivatedKey = "turtle_button_activated";
    static constexpr int FallsToUnlock = 3;
    static constexpr int FallsToEmphasize = 4;
    static constexpr int StageToUnlock = 12;  // unlocked once the current stage is past this one

    // Whether the button should be emphasised now; the scene binds its emphasizer to it.
    rx::ReadOnlyReactiveProperty<bool> IsEmphasized() const { return _emphasized.AsReadOnly(); }
    rx::ReadOnlyReactiveProperty<int> FallCounter() const { return _counter.AsReadOnly(); }
    bool IsActivated() const { return _activated && _activated->Value(); }

protected:
    void Start() override;

private:
    std::unique_ptr<WritableBoolProperty> _activated;
    rx::ReactiveProperty<int> _counter{0};
    rx::ReactiveProperty<bool> _emphasized{false};
};

}  // namespace brindle
