#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/rx/scheduler.h"
#include "engine/rx/subscription.h"

namespace brindle::core {

// Cancellable one-shot and repeating timers on game or real time (main thread only).
//
// The handle is an rx::Subscription: disposing it cancels the timer, Detach() lets it run on its
// own, and it can go into an rx::Lifetime. IsActive() is true while the timer is pending.
//
// Tick() fires due timers in due order, ties in scheduling order, and never fires a timer in the
// frame it was scheduled in: a 0 s timer fires on the next frame, whether it was scheduled from a
// component's Update or from another timer's callback. Game timers stand still while the time scale
// is 0; real timers keep running.
//
// Timer slots are pooled: scheduling allocates only when the pool grows (plus whatever the callback
// itself needs: std::function keeps small trivially-copyable captures, such as a pointer and an id,
// inline). Ticking allocates nothing.
class Timers {
public:
    using Callback = std::function<void()>;

    explicit Timers(const Clock& clock);
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // Fires once, `seconds` (clamped to >= 0) after now on the domain's clock.
    rx::Subscription After(TimeDomain domain, double seconds, Callback callback);
    // Fires every `intervalSeconds` until cancelled. A timer that falls behind fires once per frame
    // until it has caught up rather than in a burst; an interval of 0 fires every frame.
    rx::Subscription Every(TimeDomain domain, double intervalSeconds, Callback callback);

    void Tick();
    void CancelAll();

    std::size_t PendingCount() const;
    void Reserve(std::size_t timers);

    // Delay() and other operators schedule through these.
    rx::IScheduler& GameScheduler() { return _gameScheduler; }
    rx::IScheduler& RealScheduler() { return _realScheduler; }

private:
    class Pool;

    class DomainScheduler final : public rx::IScheduler {
    public:
        DomainScheduler(Timers& timers, TimeDomain domain) : _timers(timers), _domain(domain) {}
        rx::Subscription Schedule(double seconds, std::function<void()> action) override {
            return _timers.After(_domain, seconds, std::move(action));
        }

    private:
        Timers& _timers;
        TimeDomain _domain;
    };

    std::shared_ptr<Pool> _pool;
    DomainScheduler _gameScheduler{*this, TimeDomain::Game};
    DomainScheduler _realScheduler{*this, TimeDomain::Real};
};

}  // namespace brindle::core
