#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace brindle {

class PlayerObject;

// Re-centres the runner sideways on the start tile of every stage it enters.
class XPosFixer : public scene::Component {
public:
    static constexpr float Duration = 0.7f;

    // The runner it serves: required, so a scene cannot leave it out.
    explicit XPosFixer(PlayerObject& player) : playerObject(&player) {}

    PlayerObject* const playerObject;

protected:
    void Start() override;

private:
    void Fix();

    tween::Tween _tween;
};

}  // namespace brindle
