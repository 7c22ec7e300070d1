#pragma once

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"

namespace brindle {

// Keeps the canvases' text size (canvas::SetTextScale) at the percent its source holds, from the
// first frame on and on every change, so every text of every screen follows the player's choice.
class TextSizeFollower : public scene::Component {
public:
    // Set in the scene: the percent to follow (100 is the designed size).
    const rx::ReadOnlyReactiveProperty<int>* percent = nullptr;

protected:
    void Start() override;
};

}  // namespace brindle
