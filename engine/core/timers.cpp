/*
 * Keeps timers in pooled slots and orders them by due time in one binary heap per domain. Adding a
 * timer fills a slot and pushes a heap entry; ticking pops entries and fires them until it meets a
 * live one that has to wait. Cancelling only releases the slot and leaves its heap entry behind,
 * to be dropped when it reaches the front. Handles and heap entries both carry the slot's
 * generation, so either is recognised as outdated once the slot is released.
 */
#include "engine/core/timers.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace brindle::core {

class Timers::Pool final : public rx::detail::SlotOwner {
public:
    explicit Pool(const Clock& clock) : _clock(clock) { Reserve(64); }

    rx::Subscription Add(const std::shared_ptr<Pool>& self, TimeDomain domain, double seconds, bool repeating,
                         Callback callback) {
        if (!callback) return {};
        // NaN fails the comparison and becomes 0 as well, which keeps the heap's ordering valid.
        const double delay = seconds > 0.0 ? seconds : 0.0;
        std::uint32_t index;
        if (_free.empty()) {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        } else {
            index = _free.back();
            _free.pop_back();
        }
        Slot& slot = _slots[index];
        slot.callback = std::move(callback);
        slot.interval = delay;
        slot.domain = domain;
        slot.repeating = repeating;
        slot.live = true;
        ++_pending;
        Push(index, _clock.Now(domain) + delay);
        // The handle refers to the pool weakly, so a subscription that outlives the Timers does
        // not keep the pool alive.
        return rx::Subscription(std::weak_ptr<rx::detail::SlotOwner>(self), Id(index, slot.generation));
    }

    void Remove(std::uint64_t id) override {
        const std::uint32_t index = IndexOf(id);
        if (!Contains(id)) return;
        Callback dead = Release(index);
        // `dead` goes here, after the pool is consistent: its captures may cancel other timers.
    }

    bool Contains(std::uint64_t id) const override {
        const std::uint32_t index = IndexOf(id);
        return index < _slots.size() && _slots[index].live && _slots[index].generation == GenerationOf(id);
    }

    void Tick() {
        // Due order holds within one domain; across the two, game timers go first.
        TickDomain(TimeDomain::Game);
        TickDomain(TimeDomain::Real);
    }

    void CancelAll() {
        // Goes by index and rereads the size, because destroying a callback can run code that
        // grows the slots.
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].live) Callback dead = Release(i);
        }
    }

    std::size_t PendingCount() const { return _pending; }

    void Reserve(std::size_t timers) {
        _slots.reserve(timers);
        _free.reserve(timers);
        for (auto& heap : _heaps) heap.reserve(timers);
    }

private:
    struct Slot {
        Callback callback;
        double interval = 0.0;
        std::uint32_t generation = 0;
        TimeDomain domain = TimeDomain::Game;
        bool repeating = false;
        bool live = false;
    };

    // Heap entries go stale when their slot is cancelled or reused; the generation tells.
    struct Entry {
        double due;
        std::uint64_t sequence;
        std::int64_t scheduledFrame;
        std::uint32_t index;
        std::uint32_t generation;
    };
    // The standard heap functions keep the greatest element in front, so ordering by "later" puts
    // the earliest due entry there; on equal due times the lower sequence wins.
    static bool Later(const Entry& a, const Entry& b) {
        return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
    }

    // Generation in the high half, index in the low: generation 2 of slot 5 becomes 8589934597,
    // and the two helpers below split it again.
    static std::uint64_t Id(std::uint32_t index, std::uint32_t generation) {
        return (static_cast<std::uint64_t>(generation) << 32) | index;
    }
    static std::uint32_t IndexOf(std::uint64_t id) { return static_cast<std::uint32_t>(id & 0xffffffffu); }
    static std::uint32_t GenerationOf(std::uint64_t id) { return static_cast<std::uint32_t>(id >> 32); }

    std::vector<Entry>& HeapOf(TimeDomain domain) { return _heaps[domain == TimeDomain::Game ? 0 : 1]; }

    void Push(std::uint32_t index, double due) {
        std::vector<Entry>& heap = HeapOf(_slots[index].domain);
        heap.push_back({due, ++_sequence, _clock.FrameCount(), index, _slots[index].generation});
        std::push_heap(heap.begin(), heap.end(), Later);
    }

    // Hands the callback to the caller instead of destroying it here, so destructors of its
    // captures run only after the slot is back on the free list. Raising the generation outdates
    // the handle and any heap entry in one step.
    Callback Release(std::uint32_t index) {
        Slot& slot = _slots[index];
        Callback callback = std::move(slot.callback);
        slot.callback = nullptr;
        slot.live = false;
        ++slot.generation;
        --_pending;
        _free.push_back(index);
        return callback;
    }

    void TickDomain(TimeDomain domain) {
        const double now = _clock.Now(domain);
        const std::int64_t frame = _clock.FrameCount();
        std::vector<Entry>& heap = HeapOf(domain);
        while (!heap.empty()) {
            const Entry top = heap.front();
            const Slot& slot = _slots[top.index];
            // Tested before the due time, so leftovers of cancelled timers are discarded even when
            // they lie in the future and cannot end the loop early.
            const bool stale = !slot.live || slot.generation != top.generation;
            // Entries of this frame are never due: every one of them is at or after `now`, so nothing
            // older can be behind them in the heap either.
            if (!stale && (top.due > now || top.scheduledFrame >= frame)) break;
            std::pop_heap(heap.begin(), heap.end(), Later);
            heap.pop_back();
            if (stale) continue;
            Fire(top, now);
        }
    }

    void Fire(const Entry& entry, double now) {
        if (!_slots[entry.index].repeating) {
            // Released before the call: the handle reads as ended inside its own callback, and the
            // callback may reuse the slot.
            Callback callback = Release(entry.index);
            callback();
            return;
        }
        // Moved to a local for the call, so the running function survives if it cancels its own
        // timer or makes the slots reallocate.
        Callback callback = std::move(_slots[entry.index].callback);
        _slots[entry.index].callback = nullptr;
        callback();
        // The callback may have cancelled this timer or grown the pool; look the slot up again.
        Slot& slot = _slots[entry.index];
        if (!slot.live || slot.generation != entry.generation) return;
        slot.callback = std::move(callback);
        // Counting from the due time rather than from now avoids drift: interval 1, due at 10 and
        // fired at 10.25 gives 11. Fired at 13.5 it gives 13.5, since no entry pushed during a
        // tick may lie before `now`; the frame check then holds it until the next frame.
        Push(entry.index, std::max(entry.due + slot.interval, now));
    }

    const Clock& _clock;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<Entry> _heaps[2];
    std::uint64_t _sequence = 0;
    // Counts live slots; the heaps can hold more entries than this.
    std::size_t _pending = 0;
};

Timers::Timers(const Clock& clock) : _pool(std::make_shared<Pool>(clock)) {}

Timers::~Timers() {
    // A tick in progress holds its own reference to the pool, so emptying it here is what stops
    // the timers still waiting.
    _pool->CancelAll();
}

rx::Subscription Timers::After(TimeDomain domain, double seconds, Callback callback) {
    return _pool->Add(_pool, domain, seconds, false, std::move(callback));
}

rx::Subscription Timers::Every(TimeDomain domain, double intervalSeconds, Callback callback) {
    return _pool->Add(_pool, domain, intervalSeconds, true, std::move(callback));
}

void Timers::Tick() {
    std::shared_ptr<Pool> pool = _pool;  // a callback may destroy this Timers
    pool->Tick();
}

void Timers::CancelAll() {
    _pool->CancelAll();
}

std::size_t Timers::PendingCount() const {
    return _pool->PendingCount();
}

void Timers::Reserve(std::size_t timers) {
    _pool->Reserve(timers);
}

}  // namespace brindle::core
