#include "engine/rx/subscription.h"

#include <algorithm>

namespace brindle::rx {

Lifetime& Lifetime::operator=(Lifetime&& other) noexcept {
    if (this != &other) {
        Dispose();
        _subscriptions = std::move(other._subscriptions);
        other._subscriptions.clear();
    }
    return *this;
}

void Lifetime::Add(Subscription subscription) {
    // A long-lived group (a component's timers over a whole run) would otherwise grow without bound
    // with subscriptions their sources have already ended; pruning only on growth keeps Add cheap.
    if (_subscriptions.size() == _subscriptions.capacity()) {
        std::erase_if(_subscriptions, [](const Subscription& s) { return !s.IsActive(); });
    }
    _subscriptions.push_back(std::move(subscription));
}

void Lifetime::Dispose() {
    // Disposing may run callbacks that add to this group again; keep going until it is empty.
    while (!_subscriptions.empty()) {
        std::vector<Subscription> ending = std::move(_subscriptions);
        _subscriptions.clear();
        for (Subscription& s : ending) s.Dispose();
    }
}

}  // namespace brindle::rx
