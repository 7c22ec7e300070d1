/*
 * Disabling a target makes the router drop any press or drag it still holds on it.
 */
#include "engine/canvas/pointer_target.h"

#include "engine/canvas/pointer_router.h"

namespace brindle::canvas {

PointerTarget::PointerTarget(PointerRouter& router) : _router(router) {}

void PointerTarget::OnDisable() {
    _router.Forget(*this);
}

}  // namespace brindle::canvas
