#pragma once

#include "engine/rx/subscription.h"
#include "engine/scene/component.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

// The short "gem found" notice during play: up at each queued gem, down 1.5 s after the last.
class GemFoundUi : public scene::Component {
public:
    static constexpr float TurnSeconds = 0.3f;
    static constexpr double ShowSeconds = 1.5;

    // Set in the scene.
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;

protected:
    void Start() override;

private:
    rx::Subscription _turnOffTimer;
};

}  // namespace brindle
