#pragma once

#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;
class Tile;

// The end of the track: no stage follows the last one, so when the runner reaches the centre of its
// end tile it stops there for good, the last stage is cleared and its stars saved (as passing into
// a next stage would), `celebration` comes up, and `celebrationSeconds` later the game is over.
class LastStageFinale : public scene::Component {
public:
    // The runner it serves: required, so a scene cannot leave it out.
    explicit LastStageFinale(PlayerObject& player) : playerObject(&player) {}

    PlayerObject* const playerObject;

    // Set in the scene.
    scene::GameObject* celebration = nullptr;  // shown from the stop on; may be none
    float celebrationSeconds = 2.5f;

    bool HasFinished() const { return _finished; }

protected:
    void Start() override;
    void Update() override;

private:
    void Finish();

    const Tile* _endTile = nullptr;  // the last stage's end tile, once the runner is on it
    bool _finished = false;
};

}  // namespace brindle
