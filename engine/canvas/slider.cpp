/*
 * Turns pointer positions and key steps into an integer value and shows it on the fill and knob.
 * Presses and moves go through SetFromScreen, where ValueAt maps x to a raw value; these and key
 * steps all end in SetValue, which snaps, stores and redraws.
 */
#include "engine/canvas/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/graphic.h"
#include "engine/canvas/key_focus.h"
#include "engine/canvas/rect_transform.h"

namespace brindle::canvas {

void Slider::SetValue(int value) {
    const int lo = std::min(min, max);
    const int hi = std::max(min, max);
    int snapped = std::clamp(value, lo, hi);
    if (step > 0) {
        const int steps = static_cast<int>(std::lround(static_cast<double>(snapped - lo) / step));
        // Steps count from lo, and rounding can overshoot an uneven range: with 0..25 by 10, 25
        // rounds to 3 steps, 30, and is clamped back to 25.
        snapped = std::clamp(lo + steps * step, lo, hi);
    }
    _value.SetValue(snapped);
    ShowValue();
}

int Slider::ValueAt(float screenX, float left, float right) const {
    if (right <= left) return Value();
    const float t = std::clamp((screenX - left) / (right - left), 0.0f, 1.0f);
    const double raw = min + static_cast<double>(t) * (max - min);
    return static_cast<int>(std::lround(raw));
}

void Slider::SetFromScreen(glm::vec2 screen) {
    if (!interactable) return;
    Rect rect;
    if (!ScreenRectOf(*this, rect)) return;
    SetValue(ValueAt(screen.x, rect.min.x, rect.min.x + rect.size.x));
}

void Slider::PointerDown() {
    // The router stores the press position before calling this.
    SetFromScreen(Router().PointerPosition());
}

void Slider::PointerMoveTo(glm::vec2 screen) {
    SetFromScreen(screen);
}

void Slider::PointerEnter() {
    if (targetGraphic && interactable) targetGraphic->SetTint(hoverTint);
}

void Slider::PointerExit() {
    // Not gated on interactable, so a slider switched off while lit still loses its tint.
    if (targetGraphic) targetGraphic->SetTint(glm::vec4(1.0f));
}

void Slider::ShowValue() {
    const float span = static_cast<float>(max - min);
    // An empty range (min == max) shows as 0 instead of dividing by zero.
    const float t = span != 0.0f ? std::clamp(static_cast<float>(Value() - min) / span, 0.0f, 1.0f) : 0.0f;
    if (fill) {
        fill->SetAnchors({0.0f, 0.0f}, {t, 1.0f});
        fill->SetSizeDelta({0.0f, 0.0f});
        fill->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (knob) knob->SetAnchors({t, 0.5f}, {t, 0.5f});
}

bool StepFocusedSlider(PointerRouter& router, int direction) {
    auto* slider = dynamic_cast<Slider*>(ReachableFocus(router));
    if (slider == nullptr || !slider->interactable) return false;
    slider->Step(direction);
    return true;
}

}  // namespace brindle::canvas
