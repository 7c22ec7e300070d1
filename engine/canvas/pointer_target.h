#pragma once

#include "engine/scene/component.h"

namespace brindle::canvas {

class PointerRouter;

// A component the pointer router hands presses or drags to. The router drops it when it is
// disabled or destroyed mid-gesture, so a press never ends on a dead target.
class PointerTarget : public scene::Component {
public:
    explicit PointerTarget(PointerRouter& router);

protected:
    friend class PointerRouter;
    // The gesture was taken away (the object went inactive, or a press turned into a drag).
    virtual void PointerCancelled() {}

    void OnDisable() final;
    PointerRouter& Router() const { return _router; }

private:
    PointerRouter& _router;
};

// Takes presses: down, up, and a click when the pointer is released over the same target; and the
// mouse resting over it (enter and exit), with no button held.
class Selectable : public PointerTarget {
public:
    using PointerTarget::PointerTarget;
    bool interactable = true;

protected:
    friend class PointerRouter;
    virtual void PointerDown() {}
    virtual void PointerUp() {}
    virtual void PointerClick() {}
    virtual void PointerEnter() {}
    virtual void PointerExit() {}
};

}  // namespace brindle::canvas
