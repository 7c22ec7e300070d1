#pragma once

#include "engine/canvas/pointer_router.h"
#include "engine/canvas/pointer_target.h"
#include "engine/rx/reactive_property.h"

namespace brindle::canvas {

class Graphic;
class RectTransform;

// A value from `min` to `max` in steps of `step`, set by pressing or dragging along the slider's
// width, or a step at a time (the keys). `fill` is stretched from the left edge to the value and
// `knob` anchored at it; `targetGraphic` is lit while the mouse is over it.
class Slider : public Selectable {
public:
    explicit Slider(PointerRouter& router = PointerRouter::Main()) : Selectable(router) {}

    int min = 0;
    int max = 100;
    int step = 10;
    RectTransform* fill = nullptr;
    RectTransform* knob = nullptr;
    Graphic* targetGraphic = nullptr;
    glm::vec4 hoverTint{1.12f, 1.12f, 1.12f, 1.0f};

    int Value() const { return _value.Value(); }
    // Snapped to the nearest step and clamped to min..max.
    void SetValue(int value);
    // One step up (+1) or down (-1).
    void Step(int direction) { SetValue(Value() + direction * step); }
    // Greets with the current value, then reports every change.
    const rx::ReadOnlyReactiveProperty<int>& ValueProperty() const { return _value.AsReadOnly(); }

    bool TracksPointer() const override { return true; }

    // The value a press at screen x would give, for a slider whose screen rect spans left..right.
    int ValueAt(float screenX, float left, float right) const;

protected:
    void Start() override { ShowValue(); }
    void PointerDown() override;
    void PointerMoveTo(glm::vec2 screen) override;
    void PointerEnter() override;
    void PointerExit() override;

private:
    void ShowValue();
    void SetFromScreen(glm::vec2 screen);

    rx::ReactiveProperty<int> _value{0};
};

// The keys' Left and Right on a focused slider: one step down or up. False when the focus shown is
// not on a slider.
bool StepFocusedSlider(PointerRouter& router, int direction);

}  // namespace brindle::canvas
