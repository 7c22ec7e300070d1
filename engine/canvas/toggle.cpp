/*
 * Keeps the graphic in step with the value by sending clicks and direct calls through SetIsOn.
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

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(IsOn());
}

}  // namespace brindle::canvas
