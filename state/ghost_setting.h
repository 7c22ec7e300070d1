#pragma once

#include "engine/rx/reactive_property.h"

namespace brindle {

// Whether a stage's best run races the player as a ghost runner. Stored under "ghost", 1 on (the
// default) and 0 off; another stored number, from a hand-edited store, is clamped to 0 or 1 on load
// with a log line and written back. A register of the game session.
class GhostSetting {
public:
    static constexpr const char* Key = "ghost";

    static bool On();
    static const rx::ReadOnlyReactiveProperty<bool>& OnProperty();
    static void SetOn(bool on);
};

}  // namespace brindle
