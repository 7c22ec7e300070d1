#pragma once

#include "engine/rx/reactive_property.h"

namespace brindle {

// The game speed, in percent, of the run under way, or of the last one once it ended: the speed the
// game speed setting had when the run began, or a replay's own. What a run earns asks this, not the
// setting, which may change mid-run and only counts from the next one. A register of the game session.
class RunSpeed {
public:
    static const rx::ReadOnlyReactiveProperty<int>& Percent();
    // Below 100: the run earns no crown and nothing for the turtle.
    static bool Reduced();
    static void Set(int percent);
};

}  // namespace brindle
