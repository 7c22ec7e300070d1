#pragma once

#include "engine/scene/component.h"

namespace brindle {

// A reward handler on the advertising manager's object; initialised once the advertising service is
// ready, it then listens for the rewards it cares about itself.
class RewardedAdHandler : public scene::Component {
public:
    virtual void Initialize() = 0;
};

}  // namespace brindle
