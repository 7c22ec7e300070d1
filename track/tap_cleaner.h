#pragma once

#include "engine/rx/subscription.h"
#include "track/i_player.h"

namespace brindle {

// Drops head taps the runner has run past: every tile it steps on cleans the taps of earlier tiles.
class TapCleaner {
public:
    // The subscription ends with the cleaner or with the runner, whichever goes first.
    explicit TapCleaner(IPlayer& player);

private:
    rx::Subscription _tileSubscription;
};

}  // namespace brindle
