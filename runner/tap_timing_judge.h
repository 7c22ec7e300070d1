#pragma once

#include "engine/scene/component.h"
#include "runner/tap_feedback.h"

namespace brindle {

class PlayerObject;
class Tap;
class Tile;
class TileStepController;

// On the runner: judges every action tap as it is made, from where the runner is against the tap's
// tile centre, and at the fall works out what went wrong and which tile to mark. Writes TapFeedback.
class TapTimingJudge : public scene::Component {
public:
    // Set in the scene.
    PlayerObject* playerObject = nullptr;
    TileStepController* stepping = nullptr;

    // What a fall on `at` (the tile under the runner, null for none) means after `last`.
    static FallReport Explain(const TapJudgement& last, const Tile* at, bool jumping, const Tap* head,
                              const Tile* steppingOn);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnTap(const Tap& tap);
    void OnDeath();
};

}  // namespace brindle
