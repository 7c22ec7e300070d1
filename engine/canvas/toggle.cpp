/*
 * Keeps an on/off state that clicks flip, and matches the graphic's visibility to it after each
 * set.
 */
#include "engine/canvas/toggle.h"

#include "engine/canvas/graphic.h"

namespace brindle::canvas {

void Toggle::SetIsOn(bool on) {
    _isOn.SetValue(on);
    ShowGraphic();
}

void Toggle::PointerClick() {
    if (interactable) SetIsOn(!IsOn());
}

void Toggle::PointerEnter() {
    if (targetGraphic && interactable) targetGraphic->SetTint(hoverTint);
}

void Toggle::PointerExit() {
    // Clears the tint even if interactable was turned off during the hover.
    if (targetGraphic) targetGraphic->SetTint(glm::vec4(1.0f));
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(IsOn());
}

}  // namespace brindle::canvas
