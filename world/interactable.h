#pragma once

#include "engine/physics/scene_bridge.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/scene/component.h"

namespace brindle {

class Player;

// On every collectible: tells it which runner touched it.
class Interactable : public scene::Component {
public:
    void InteractWith(Player& player) { _onInteract.OnNext(&player); }
    rx::Observable<Player*> OnInteract() const { return _onInteract.AsObservable(); }

private:
    rx::Subject<Player*> _onInteract;
};

}  // namespace brindle
