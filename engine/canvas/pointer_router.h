#pragma once

#include <glm/glm.hpp>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"

namespace brindle::scene {
class GameObject;
}

namespace brindle::canvas {

class Graphic;
class PointerTarget;
class ScrollRect;
class Selectable;

// Routes the one pointer (mouse, touch) to the UI, in screen pixels (origin top-left, y down).
//
// A press goes to the topmost raycast target under it: an enabled Image or Text with raycastTarget
// on an object active in the hierarchy, inside every mask above it; later in draw order is higher.
// The nearest Selectable at or above the hit gets down and up, and a click when the pointer comes
// up over that same Selectable. Moving more than `dragThreshold` pixels from the press hands the
// gesture to the nearest ScrollRect above the hit instead (the press is cancelled: no click). A
// press that hits no target is a tap on the game's screen, reported on ScreenTaps.
//
// The mouse moving with no button held hovers: the Selectable under it gets enter and exit. The
// router also keeps the one Selectable the keys focus (see key_focus.h), dropped when it goes away.
class PointerRouter {
public:
    PointerRouter() = default;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    static PointerRouter& Main();

    float dragThreshold = 10.0f;

    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    bool IsPointerDown() const { return _down; }
    // Where the pointer last went down or moved to while down.
    glm::vec2 PointerPosition() const { return _lastPosition; }
    // The mouse at rest or moving with no button held; a press in progress ignores it.
    void PointerHover(glm::vec2 screen);
    // The mouse left the window: nothing is hovered.
    void HoverNone();
    Selectable* Hovered() const { return _hovered; }

    // Null: no focus shown.
    Selectable* Focused() const { return _focused; }
    void SetFocused(Selectable* target) { _focused = target; }

    // Presses that no UI object took, at their screen position.
    rx::Observable<glm::vec2> ScreenTaps() const { return _screenTaps.AsObservable(); }

    // The topmost raycast target at a screen position, or nullptr.
    Graphic* Raycast(glm::vec2 screen) const;

    // Called by targets going away mid-gesture.
    void Forget(PointerTarget& target);

private:
    void Hover(Selectable* target);

    Selectable* _pressed = nullptr;
    Selectable* _hovered = nullptr;
    Selectable* _focused = nullptr;
    ScrollRect* _dragTarget = nullptr;
    bool _down = false;
    bool _dragging = false;
    glm::vec2 _downPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    rx::Subject<glm::vec2> _screenTaps;
};

}  // namespace brindle::canvas
