/*
 * Binds a pooled marker to one tap at a time and turns queue and tap events into its state. All
 * subscriptions and the return timer live in `_tapObserver`, so relinking or disabling the marker
 * ends them together.
 */
#include "world/tap_object.h"

#include "engine/core/frame_loop.h"
#include "track/tap_queue.h"
#include "world/object_pool.h"

namespace brindle {

void TapObject::Awake() {
    _poolableObject = Object().GetComponent<PoolableObject>();
}

void TapObject::LinkTap(Tap& tap) {
    _tapObserver.Dispose();
    _linkedTap.SetValue(&tap);
    // Set before subscribing, so a Next arriving during the subscription isn't overwritten.
    _currentState.SetValue(State::Idle);
    Tap* linked = &tap;
    _tapObserver.Add(TapQueue::Head().Subscribe([this, linked](Tap* const& head) {
        if (head == linked) _currentState.SetValue(State::Next);
    }));
    _tapObserver.Add(tap.OnRemoved().Subscribe([this](const rx::Unit&) { ReturnToPool(); }));
    _tapObserver.Add(tap.OnCleared().Subscribe([this, linked](const rx::Unit&) {
        _currentState.SetValue(State::Cleared);
        // The timer only removes the tap from the queue; the OnRemoved subscription above then
        // returns the marker.
        _tapObserver.Add(core::MainLoop().GetTimers().After(core::TimeDomain::Game, ReturnDelaySeconds,
                                                            [linked] { TapQueue::RemoveTap(linked); }));
    }));
}

void TapObject::OnDisable() {
    _tapObserver.Dispose();
    _currentState.SetValue(State::Idle);
    _linkedTap.SetValue(nullptr);
}

void TapObject::ReturnToPool() {
    if (_poolableObject != nullptr) {
        _poolableObject->ReturnToPool();
    } else {
        Object().SetActive(false);
    }
}

}  // namespace brindle
