#include "engine/canvas/button.h"

#include "engine/canvas/graphic.h"

namespace brindle::canvas {

void Button::PointerDown() {
    _pressed = true;
    if (interactable && targetGraphic) targetGraphic->SetTint(pressedTint);
    _onDown.OnNext({});
}

void Button::PointerUp() {
    Release();
    _onUp.OnNext({});
}

void Button::PointerClick() {
    if (interactable) _onClick.OnNext({});
}

void Button::PointerCancelled() {
    // Without a press to end, a cancel emits no up event.
    if (_pressed) PointerUp();
}

void Button::PointerEnter() {
    _hovered = true;
    if (!_pressed) ShowRestingTint();
}

void Button::PointerExit() {
    _hovered = false;
    if (!_pressed) ShowRestingTint();
}

void Button::Release() {
    _pressed = false;
    ShowRestingTint();
}

void Button::ShowRestingTint() {
    if (!targetGraphic) return;
    targetGraphic->SetTint(_hovered && interactable ? hoverTint : glm::vec4(1.0f));
}

}  // namespace brindle::canvas
