#pragma once

#include "engine/scene/component.h"

namespace brindle::canvas {
class Text;
}  // namespace brindle::canvas

namespace brindle {

// The small mark in the HUD while the run plays at a reduced game speed ("SPEED 70%"), hidden at full
// speed. It follows the run's speed, so a replay shows the speed it plays at.
class HudSpeedMark : public scene::Component {
public:
    // Set in the scene: the mark's label, on the object this component shows and hides.
    canvas::Text* label = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
