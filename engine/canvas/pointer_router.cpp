#include "engine/canvas/pointer_router.h"

#include <cmath>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/mask.h"
#include "engine/canvas/pointer_target.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/core/installed.h"
#include "engine/scene/game_object.h"

namespace brindle::canvas {
namespace {

// Can the point reach the children of this mask?
bool PassesMask(const Mask& mask, const Rect& display, glm::vec2 point) {
    switch (mask.shape) {
        case Mask::Shape::Rect:
            return display.Contains(point);
        case Mask::Shape::Circle: {
            const float radius = std::min(display.size.x, display.size.y) * 0.5f;
            // A circle closed to a point has no inside, not even its centre.
            const bool inside = radius > 0.0f && glm::length(point - display.Center()) <= radius;
            return mask.invert ? !inside : inside;
        }
        case Mask::Shape::Mesh:
            return true;
    }
    return true;
}

// Depth first in draw order, so the last hit is the topmost.
void RaycastNode(const scene::GameObject& object, const DisplayMap& parentMap, glm::vec2 point,
                 Graphic*& hit) {
    if (!object.ActiveInHierarchy()) return;
    DisplayMap map = parentMap;
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        map = rt->Map(parentMap);
        const Rect display = map.Apply(rt->GetRect());
        auto* graphic = object.GetComponent<Graphic>();
        if (graphic && graphic->IsLive() && graphic->raycastTarget && display.size.x > 0.0f &&
            display.size.y > 0.0f && display.Contains(point)) {
            hit = graphic;
        }
        const auto* mask = object.GetComponent<Mask>();
        if (mask && mask->IsLive()) {
            if (!PassesMask(*mask, display, point)) return;
            if (!mask->scaleChildren) map = parentMap;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) RaycastNode(object.Child(i), map, point, hit);
}

template <typename T>
T* FindInParents(scene::GameObject* object) {
    for (; object; object = object->Parent()) {
        if (T* t = object->GetComponent<T>(); t && t->IsLive()) return t;
    }
    return nullptr;
}

}  // namespace

PointerRouter& PointerRouter::Main() {
    return core::Installed<PointerRouter>("canvas::PointerRouter::Main()");
}

Graphic* PointerRouter::Raycast(glm::vec2 screen) const {
    Graphic* hit = nullptr;
    for (Canvas* canvas : Canvas::ActiveRoots()) {
        RaycastNode(canvas->Object(), DisplayMap{}, canvas->ScreenToCanvas(screen), hit);
    }
    return hit;
}

void PointerRouter::PointerDown(glm::vec2 screen) {
    // One pointer: a second press before the first is released ends the first without a click.
    if (_down) PointerUp(_lastPosition);
    _down = true;
    _dragging = false;
    _downPosition = _lastPosition = screen;
    Graphic* hit = Raycast(screen);
    if (!hit) {
        _pressed = nullptr;
        _dragTarget = nullptr;
        _screenTaps.OnNext(screen);
        return;
    }
    _pressed = FindInParents<Selectable>(&hit->Object());
    _dragTarget = FindInParents<ScrollRect>(&hit->Object());
    // The handler may disable itself (or others); Forget clears what went away.
    if (_pressed) _pressed->PointerDown();
}

void PointerRouter::PointerMove(glm::vec2 screen) {
    if (!_down) return;
    const glm::vec2 delta = screen - _lastPosition;
    _lastPosition = screen;
    if (_pressed && _pressed->TracksPointer()) {
        _pressed->PointerMoveTo(screen);
        return;
    }
    if (!_dragging) {
        if (!_dragTarget || glm::length(screen - _downPosition) < dragThreshold) return;
        _dragging = true;
        if (Selectable* pressed = std::exchange(_pressed, nullptr)) pressed->PointerCancelled();
        if (!_dragTarget) return;
        _dragTarget->BeginDrag();
        // The whole way from the press counts, so the content stays under the finger.
        if (_dragTarget) _dragTarget->Drag(screen - _downPosition);
        return;
    }
    if (_dragTarget) _dragTarget->Drag(delta);
}

void PointerRouter::PointerUp(glm::vec2 screen) {
    if (!_down) return;
    _down = false;
    _lastPosition = screen;
    if (_dragging) {
        _dragging = false;
        if (ScrollRect* target = std::exchange(_dragTarget, nullptr)) target->EndDrag();
        return;
    }
    _dragTarget = nullptr;
    Selectable* pressed = std::exchange(_pressed, nullptr);
    if (!pressed) return;
    // Forget() during PointerUp would clear _pressed, which is already empty; check liveness by hand.
    _pressed = pressed;
    pressed->PointerUp();
    if (_pressed != pressed) return;  // disabled by its own up handler
    _pressed = nullptr;
    Graphic* hit = Raycast(screen);
    if (hit && FindInParents<Selectable>(&hit->Object()) == pressed) pressed->PointerClick();
}

void PointerRouter::PointerHover(glm::vec2 screen) {
    if (_down) return;
    Graphic* hit = Raycast(screen);
    Hover(hit ? FindInParents<Selectable>(&hit->Object()) : nullptr);
}

void PointerRouter::HoverNone() {
    Hover(nullptr);
}

void PointerRouter::Hover(Selectable* target) {
    if (target == _hovered) return;
    if (Selectable* left = std::exchange(_hovered, target)) left->PointerExit();
    // The exit handler may have disabled the new one; Forget then cleared it.
    if (_hovered) _hovered->PointerEnter();
}

void PointerRouter::Forget(PointerTarget& target) {
    if (_focused == &target) _focused = nullptr;
    // A button switched off under the mouse must not come back lit.
    if (_hovered == &target) std::exchange(_hovered, nullptr)->PointerExit();
    if (_pressed == &target) {
        _pressed = nullptr;
        target.PointerCancelled();
    }
    if (_dragTarget == &target) {
        _dragTarget = nullptr;
        target.PointerCancelled();
    }
}

}  // namespace brindle::canvas
