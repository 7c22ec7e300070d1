#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/subscription.h"

namespace brindle::rx::detail {

// The subscriber list behind subjects, properties and static events.
//
// Reentrancy: a notification calls the subscribers that were live when it started, in subscription
// order. Disposing during it only marks the slot (a marked slot is skipped for the rest of the
// notification); slots added during it are past the end it iterates to. Marked slots are dropped
// after the outermost notification. Slots live on the heap so a callback that is running never moves,
// whatever the list does meanwhile. Nothing is allocated per notification.
template <typename... Args>
class CallbackList final : public SlotOwner {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    // `self` must point at this list (an aliasing pointer into its owner is fine).
    static Subscription Add(const std::shared_ptr<CallbackList>& self, Callback callback) {
        if (!self || self->_closed || !callback) return {};
        const std::uint64_t id = ++self->_lastId;
        self->_slots.push_back(std::make_unique<Slot>(Slot{id, true, std::move(callback)}));
        ++self->_liveCount;
        return Subscription(std::weak_ptr<SlotOwner>(self), id);
    }

    // Adds, then calls only the new subscriber (a property greeting it with the current value). The
    // call counts as a notification, so whatever the callback does is handled as during one.
    static Subscription AddAndCall(const std::shared_ptr<CallbackList>& self, Callback callback,
                                   Args... args) {
        Subscription subscription = Add(self, std::move(callback));
        if (!subscription) return subscription;
        ++self->_depth;
        Slot& slot = *self->_slots.back();
        slot.callback(args...);
        if (--self->_depth == 0 && self->_dirty) self->Compact();
        return subscription;
    }

    void Invoke(Args... args) { Notify(false, args...); }

    // For values: a notification that a newer one has overtaken (a subscriber set the value again)
    // stops, since every subscriber it had not reached yet already got the newer value.
    void InvokeLatest(Args... args) { Notify(true, args...); }

    void Remove(std::uint64_t id) override {
        auto it = Find(id);
        if (it == _slots.end() || !(*it)->live) return;
        (*it)->live = false;
        --_liveCount;
        _dirty = true;
        if (_depth == 0) Compact();
    }

    bool Contains(std::uint64_t id) const override {
        auto it = Find(id);
        return it != _slots.end() && (*it)->live;
    }

    // Ends every subscription; later Adds hand out empty handles (the source is gone).
    void Close() {
        _closed = true;
        for (auto& slot : _slots) slot->live = false;
        _liveCount = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }

    std::size_t LiveCount() const { return _liveCount; }
    bool IsNotifying() const { return _depth > 0; }

private:
    struct Slot {
        std::uint64_t id;
        bool live;
        Callback callback;
    };
    using Slots = std::vector<std::unique_ptr<Slot>>;

    // Ids only grow and compaction keeps order, so the slots stay sorted by id.
    typename Slots::const_iterator Find(std::uint64_t id) const {
        auto it = std::lower_bound(_slots.begin(), _slots.end(), id,
                                   [](const std::unique_ptr<Slot>& s, std::uint64_t v) { return s->id < v; });
        return (it != _slots.end() && (*it)->id == id) ? it : _slots.end();
    }
    typename Slots::iterator Find(std::uint64_t id) {
        auto it = std::as_const(*this).Find(id);
        return _slots.begin() + (it - _slots.cbegin());
    }

    void Notify(bool latestOnly, Args... args) {
        const std::uint64_t generation = ++_generation;
        ++_depth;
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (latestOnly && _generation != generation) break;
            Slot& slot = *_slots[i];
            if (slot.live) slot.callback(args...);
        }
        if (--_depth == 0 && _dirty) Compact();
    }

    void Compact() {
        // Destroying a callback can dispose or add subscriptions of this list. Callbacks are
        // released while every slot is still in place (the guard turns reentrant disposals into
        // marks the loop picks up); only then are the empty slots erased, which runs no user code.
        ++_depth;
        while (_dirty) {
            _dirty = false;
            for (std::size_t i = 0; i < _slots.size(); ++i) {
                Slot& slot = *_slots[i];
                if (slot.live || !slot.callback) continue;
                Callback dead = std::move(slot.callback);
                slot.callback = nullptr;
            }
        }
        std::erase_if(_slots, [](const std::unique_ptr<Slot>& s) { return !s->live; });
        --_depth;
    }

    Slots _slots;
    std::size_t _liveCount = 0;
    std::uint64_t _lastId = 0;
    std::uint64_t _generation = 0;
    int _depth = 0;
    bool _dirty = false;
    bool _closed = false;
};

}  // namespace brindle::rx::detail
