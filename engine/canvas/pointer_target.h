#pragma once

#include <glm/vec2.hpp>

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

    virtual bool TracksPointer() const { return false; }

protected:
    friend class PointerRouter;
    virtual void PointerDown() {}
    virtual void PointerUp() {}
    virtual void PointerClick() {}
    virtual void PointerEnter() {}
    virtual void PointerExit() {}
    // A target that tracks the pointer (a slider) hears every move while pressed (its press never
    // turns into a drag of the scroll area around it), and a key's press of it means nothing.
    virtual void PointerMoveTo(glm::vec2 /*screen*/) {}
};

}  // namespace brindle::canvas
