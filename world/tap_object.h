#pragma once

#include "engine/rx/reactive_property.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "track/tap.h"

namespace brindle {

class PoolableObject;

// The marker of one expected tap on its tile. Follows the tap queue's head and the tap's own events,
// and goes back to its pool 2 s (game time) after the tap was performed or passed, or at once when
// the tap is removed without being cleared.
class TapObject : public scene::Component {
public:
    enum class State : int { Idle = 0, Next = 1, Cleared = 2 };

    static constexpr double ReturnDelaySeconds = 2.0;

    const rx::ReadOnlyReactiveProperty<Tap*>& LinkedTap() const { return _linkedTap.AsReadOnly(); }
    const rx::ReadOnlyReactiveProperty<State>& CurrentState() const { return _currentState.AsReadOnly(); }

    void LinkTap(Tap& tap);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ReturnToPool();

    rx::ReactiveProperty<Tap*> _linkedTap{nullptr};
    PoolableObject* _poolableObject = nullptr;
    rx::ReactiveProperty<State> _currentState{State::Idle};
    rx::Lifetime _tapObserver;
};

}  // namespace brindle
