#pragma once

#include "engine/physics/scene_bridge.h"
#include "engine/scene/component.h"

namespace brindle {

class Player;

// On the runner's object, beside its trigger collider: tells every collectible it starts touching
// which runner touched it.
class ItemInteractor : public scene::Component, public physics::ITriggerListener {
public:
    // Set in the scene: the runner model.
    Player* player = nullptr;

    void OnTriggerEnter2D(physics::Collider2D& other) override;
    void OnTriggerExit2D(physics::Collider2D&) override {}

protected:
    // Also on creation: the physics step of the first frame delivers contacts before any Start runs.
    void Awake() override { _player = player; }
    void Start() override { _player = player; }

private:
    Player* _player = nullptr;
};

}  // namespace brindle
