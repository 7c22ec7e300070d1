#pragma once

#include "engine/rx/reactive_property.h"

namespace brindle {

// The player's wish for less motion on screen: with it on, the camera does not shake at a fall and
// the runner leaves no trail. Stored under "reduce_motion" (1 on, anything else off); the one place
// every effect reads it. A register of the game session.
class MotionSetting {
public:
    static constexpr const char* Key = "reduce_motion";

    static bool Reduced();
    static rx::ReadOnlyReactiveProperty<bool> ReducedProperty();
    static void SetReduced(bool reduced);
};

}  // namespace brindle
