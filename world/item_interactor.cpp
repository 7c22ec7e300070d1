#include "world/item_interactor.h"

#include "engine/scene/game_object.h"
#include "world/interactable.h"

namespace brindle {

void ItemInteractor::OnTriggerEnter2D(physics::Collider2D& other) {
    if (_player == nullptr) return;
    // A contact recorded before the other side went back to its pool in this delivery (collected by
    // another of the runner's colliders) must not reach whatever that copy is used for next.
    if (!other.IsLive()) return;
    if (auto* interactable = other.Object().GetComponent<Interactable>())
        interactable->InteractWith(*_player);
}

}  // namespace brindle
