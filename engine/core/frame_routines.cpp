/*
 * Keeps per-frame callbacks in a vector sorted by id, and calls each live one with its domain's
 * delta until it returns false or its subscription removes it. Ending a routine only marks its
 * slot; the slot is erased once no tick is walking the vector, so indices hold while routines
 * start and stop others.
 */
#include "engine/core/frame_routines.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace brindle::core {

class FrameRoutines::List final : public rx::detail::SlotOwner {
public:
    explicit List(const Clock& clock) : _clock(clock) { _slots.reserve(32); }

    rx::Subscription Add(const std::shared_ptr<List>& self, TimeDomain domain, Routine routine) {
        if (!routine) return {};
        // Ids are never reused, even after StopAll, so an old handle cannot reach a newer routine.
        const std::uint64_t id = ++_lastId;
        _slots.push_back({std::move(routine), id, domain, true});
        ++_running;
        return rx::Subscription(std::weak_ptr<rx::detail::SlotOwner>(self), id);
    }

    void Remove(std::uint64_t id) override {
        const std::size_t index = Find(id);
        if (index == npos || !_slots[index].live) return;
        // The routine is held until this function returns, so destructors of its captures run
        // after the list is consistent again.
        Routine dead = End(index);
        // Erasing during a tick would shift the slots under its loop; Tick compacts at its end
        // instead.
        if (!_ticking) Compact();
    }

    bool Contains(std::uint64_t id) const override {
        const std::size_t index = Find(id);
        return index != npos && _slots[index].live;
    }

    void Tick() {
        _ticking = true;
        // The count is taken once, so routines started during this tick first run in the next one.
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_slots[i].live) continue;
            // Run a moved-out copy: the routine may start others (growing the list) or end itself.
            Routine routine = std::move(_slots[i].routine);
            _slots[i].routine = nullptr;
            const std::uint64_t id = _slots[i].id;
            const bool keepGoing = routine(_clock.Delta(_slots[i].domain));
            // Looked up again after the call, because a routine that starts another may have
            // reallocated the vector.
            Slot& slot = _slots[i];
            // A routine that removed itself while running is no longer live here, so it is not put
            // back, whatever it returned.
            if (slot.live && slot.id == id) {
                if (keepGoing) {
                    slot.routine = std::move(routine);
                } else {
                    slot.live = false;
                    --_running;
                }
            }
        }
        _ticking = false;
        Compact();
    }

    void StopAll() {
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].live) Routine dead = End(i);
        }
        if (!_ticking) Compact();
    }

    std::size_t RunningCount() const { return _running; }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    struct Slot {
        Routine routine;
        std::uint64_t id;
        TimeDomain domain;
        bool live;
    };

    // Ids grow with every start and compaction keeps order, so the slots stay sorted by id.
    std::size_t Find(std::uint64_t id) const {
        // With ids 1, 3 and 4 left, a search for 2 lands on 3, and the equality test then reports
        // it as absent.
        auto it = std::lower_bound(_slots.begin(), _slots.end(), id,
                                   [](const Slot& s, std::uint64_t v) { return s.id < v; });
        return (it != _slots.end() && it->id == id) ? static_cast<std::size_t>(it - _slots.begin()) : npos;
    }

    // Clears the slot and hands the routine to the caller, which decides when its captures are
    // destroyed.
    Routine End(std::size_t index) {
        Slot& slot = _slots[index];
        Routine routine = std::move(slot.routine);
        slot.routine = nullptr;
        slot.live = false;
        --_running;
        return routine;
    }

    // Ended slots hold no routine any more, so erasing them runs no user code.
    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return !s.live; });
    }

    const Clock& _clock;
    std::vector<Slot> _slots;
    std::uint64_t _lastId = 0;
    std::size_t _running = 0;
    bool _ticking = false;
};

FrameRoutines::FrameRoutines(const Clock& clock) : _clock(clock), _list(std::make_shared<List>(clock)) {}

FrameRoutines::~FrameRoutines() {
    // Clears the live flags too, so a tick still in progress skips the remaining routines.
    _list->StopAll();
}

rx::Subscription FrameRoutines::Start(TimeDomain domain, Routine routine) {
    return _list->Add(_list, domain, std::move(routine));
}

void FrameRoutines::Tick() {
    // This extra reference keeps the list alive if a routine destroys the FrameRoutines that is
    // ticking it.
    std::shared_ptr<List> list = _list;
    list->Tick();
}

void FrameRoutines::StopAll() {
    _list->StopAll();
}

std::size_t FrameRoutines::RunningCount() const {
    return _list->RunningCount();
}

}  // namespace brindle::core
