#pragma once

#include <glm/glm.hpp>

#include "engine/canvas/pointer_router.h"
#include "engine/canvas/pointer_target.h"
#include "engine/rx/reactive_property.h"

namespace brindle::canvas {

class Graphic;

// An on/off switch: a click flips it while interactable. `graphic` (a check mark) is enabled
// exactly while it is on; `targetGraphic` (its face) is lit while the mouse is over it.
class Toggle : public Selectable {
public:
    explicit Toggle(PointerRouter& router = PointerRouter::Main()) : Selectable(router) {}

    Graphic* graphic = nullptr;
    Graphic* targetGraphic = nullptr;
    glm::vec4 hoverTint{1.12f, 1.12f, 1.12f, 1.0f};

    bool IsOn() const { return _isOn.Value(); }
    void SetIsOn(bool on);
    // Greets with the current value, then reports every change.
    const rx::ReadOnlyReactiveProperty<bool>& IsOnProperty() const { return _isOn.AsReadOnly(); }

protected:
    void Start() override { ShowGraphic(); }
    void PointerClick() override;
    void PointerEnter() override;
    void PointerExit() override;

private:
    void ShowGraphic();

    rx::ReactiveProperty<bool> _isOn{false};
};

}  // namespace brindle::canvas
