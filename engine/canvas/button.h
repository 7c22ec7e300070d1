#pragma once

#include <glm/glm.hpp>

#include "engine/canvas/pointer_router.h"
#include "engine/canvas/pointer_target.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace brindle::canvas {

class Graphic;

// Down and up are reported whatever `interactable` says (press feedback decides for itself); the
// click, the pressed tint and the hover tint only while interactable.
class Button : public Selectable {
public:
    explicit Button(PointerRouter& router = PointerRouter::Main()) : Selectable(router) {}

    Graphic* targetGraphic = nullptr;
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    // Lighter than the face: the mouse is over it.
    glm::vec4 hoverTint{1.12f, 1.12f, 1.12f, 1.0f};

    rx::Observable<rx::Unit> OnPointerDown() const { return _onDown.AsObservable(); }
    rx::Observable<rx::Unit> OnPointerUp() const { return _onUp.AsObservable(); }
    rx::Observable<rx::Unit> OnClick() const { return _onClick.AsObservable(); }

    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }

protected:
    void PointerDown() override;
    void PointerUp() override;
    void PointerClick() override;
    void PointerCancelled() override;
    void PointerEnter() override;
    void PointerExit() override;

private:
    void Release();
    void ShowRestingTint();

    rx::Subject<rx::Unit> _onDown;
    rx::Subject<rx::Unit> _onUp;
    rx::Subject<rx::Unit> _onClick;
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace brindle::canvas
