#pragma once

#include "engine/scene/component.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class PlayerObject;

// Hides the in-game HUD while the runner is dead and shows it again when it lives.
class InGameUIElementGroup : public scene::Component {
public:
    static constexpr float TurnSeconds = 0.5f;

    // Set in the scene.
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    PlayerObject* player = nullptr;

protected:
    void Start() override;
};

// The label "STAGE " + the first stage not yet cleared, counted from 1.
class StageText : public scene::Component {
protected:
    void Start() override;
};

}  // namespace brindle
