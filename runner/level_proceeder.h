#pragma once

#include "engine/rx/observable.h"
#include "engine/scene/component.h"

namespace brindle {

class PlayerObject;

// Detects the runner passing from one stage into the next: makes the new stage current and the one
// left behind cleared.
class LevelProceeder : public scene::Component {
public:
    // The runner it serves: required, so a scene cannot leave it out.
    explicit LevelProceeder(PlayerObject& player) : playerObject(&player) {}

    PlayerObject* const playerObject;

    // The stage the runner has just entered. Each subscriber sees the steps from its subscription on.
    rx::Observable<int> OnLevelProceed() const { return _onLevelProceed; }

protected:
    void Awake() override;
    void Start() override;

private:
    rx::Observable<int> _onLevelProceed;
};

}  // namespace brindle
