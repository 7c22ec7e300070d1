#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"

namespace brindle::physics {

// Trigger events recorded while the world steps (or while it destroys and disables colliders)
// and handed out afterwards in an order that depends only on the colliders involved: by the pair
// (lower collider first), then by recording order. Both buffers are reserved up front and swapped,
// so steady play does not allocate.
class TriggerQueue {
public:
    explicit TriggerQueue(std::size_t capacity) {
        _pending.reserve(capacity);
        _delivering.reserve(capacity);
    }

    // selfEpoch is the receiver's enable epoch at recording time; a receiver whose epoch moved on
    // (it was disabled or destroyed since) is skipped at delivery.
    void Record(const TriggerEvent& event, std::uint32_t selfEpoch) {
        const std::uint64_t a = event.Self.Key();
        const std::uint64_t b = event.Other.Key();
        _pending.push_back({event, std::min(a, b), std::max(a, b), _nextSequence++, selfEpoch});
    }

    // Delivers every event recorded so far. Events recorded by the callbacks themselves (a callback
    // that disables a collider produces exits) wait for the next call, so one call always ends.
    // Returns false, delivering nothing, when called from inside a delivery.
    template <class IsLive, class Deliver>
    bool DeliverAll(IsLive&& isLive, Deliver&& deliver) {
        if (_isDelivering) return false;
        _isDelivering = true;
        _delivering.swap(_pending);
        _nextSequence = 0;
        std::sort(_delivering.begin(), _delivering.end(), [](const Recorded& l, const Recorded& r) {
            if (l.Lo != r.Lo) return l.Lo < r.Lo;
            if (l.Hi != r.Hi) return l.Hi < r.Hi;
            return l.Sequence < r.Sequence;
        });
        for (const Recorded& recorded : _delivering) {
            if (isLive(recorded.Event.Self, recorded.SelfEpoch)) deliver(recorded.Event);
        }
        _delivering.clear();
        _isDelivering = false;
        return true;
    }

    std::size_t PendingCount() const { return _pending.size(); }
    bool IsDelivering() const { return _isDelivering; }

private:
    struct Recorded {
        TriggerEvent Event;
        std::uint64_t Lo;
        std::uint64_t Hi;
        std::uint32_t Sequence;
        std::uint32_t SelfEpoch;
    };

    std::vector<Recorded> _pending;
    std::vector<Recorded> _delivering;
    std::uint32_t _nextSequence = 0;
    bool _isDelivering = false;
};

}  // namespace brindle::physics
