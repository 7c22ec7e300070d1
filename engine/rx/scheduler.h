#pragma once

#include <functional>

#include "engine/rx/subscription.h"

namespace brindle::rx {

// Runs an action once after a delay on some clock; disposing the handle cancels it. The engine's
// timers implement it for game time and for real time.
class IScheduler {
public:
    virtual ~IScheduler() = default;
    virtual Subscription Schedule(double seconds, std::function<void()> action) = 0;
};

}  // namespace brindle::rx
