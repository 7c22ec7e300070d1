#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/scheduler.h"
#include "engine/rx/subscription.h"

namespace brindle::rx {

// A read-only, copyable view of a stream of values (single-threaded, like all of brindle::rx).
//
// Operators build cold chains: nothing happens until the chain is subscribed; each subscription of a
// chain subscribes its upstream anew, with its own operator state (Skip's counter, Pairwise's previous
// value), and disposing it releases the upstream. A default-constructed Observable never emits.
template <typename T>
class Observable {
public:
    using ValueType = T;
    using Observer = std::function<void(const T&)>;
    using SubscribeFunction = std::function<Subscription(Observer)>;

    Observable() = default;
    explicit Observable(SubscribeFunction subscribe)
        : _subscribe(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

    Subscription Subscribe(Observer observer) const {
        if (!_subscribe || !*_subscribe || !observer) return {};
        return (*_subscribe)(std::move(observer));
    }

    template <typename Predicate>
    Observable<T> Where(Predicate predicate) const {
        return Observable<T>([source = *this, predicate](Observer observer) {
            return source.Subscribe([predicate, observer = std::move(observer)](const T& value) mutable {
                if (predicate(value)) observer(value);
            });
        });
    }

    template <typename Function, typename U = std::decay_t<std::invoke_result_t<Function&, const T&>>>
    Observable<U> Select(Function function) const {
        static_assert(!std::is_void_v<U>, "Select(): the function must return the new value");
        return Observable<U>([source = *this, function](typename Observable<U>::Observer observer) {
            return source.Subscribe([function, observer = std::move(observer)](const T& value) mutable {
                observer(function(value));
            });
        });
    }

    Observable<T> Skip(int count) const {
        return Observable<T>([source = *this, count](Observer observer) {
            return source.Subscribe(
                [remaining = count, observer = std::move(observer)](const T& value) mutable {
                    if (remaining > 0) {
                        --remaining;
                        return;
                    }
                    observer(value);
                });
        });
    }

    // Passes the first `count` values, then releases the upstream.
    Observable<T> Take(int count) const {
        return Observable<T>([source = *this, count](Observer observer) -> Subscription {
            if (count <= 0) return {};
            struct State {
                Subscription upstream;
                int remaining;
                Observer observer;
            };
            auto state = std::make_shared<State>(State{{}, count, std::move(observer)});
            Subscription upstream = source.Subscribe([state](const T& value) {
                auto s = state;  // keeps the state alive while the observer runs
                if (s->remaining <= 0) return;
                --s->remaining;
                if (s->remaining == 0) s->upstream.Dispose();
                s->observer(value);
            });
            // A source that emits on subscription (a property) may have finished the chain already.
            if (state->remaining > 0) {
                state->upstream = std::move(upstream);
            } else {
                upstream.Dispose();
            }
            return Subscription([state] {
                state->remaining = 0;
                state->upstream.Dispose();
            });
        });
    }

    Observable<T> First() const { return Take(1); }

    // Emits (previous, current) from the second value on.
    Observable<std::pair<T, T>> Pairwise() const {
        using Pair = std::pair<T, T>;
        return Observable<Pair>([source = *this](typename Observable<Pair>::Observer observer) {
            return source.Subscribe(
                [previous = std::optional<T>(), observer = std::move(observer)](const T& value) mutable {
                    if (previous) {
                        // Move the old value out before storing the new one: the observer may
                        // see a reference into this state otherwise.
                        Pair pair(std::move(*previous), value);
                        previous = value;
                        observer(pair);
                    } else {
                        previous = value;
                    }
                });
        });
    }

    // Re-emits every value `seconds` later on `scheduler`, which must outlive the subscription.
    // Disposing cancels the values still waiting. Each delayed value is one scheduled action.
    Observable<T> Delay(double seconds, IScheduler& scheduler) const {
        return Observable<T>([source = *this, seconds, scheduler = &scheduler](Observer observer) {
            struct State {
                Subscription upstream;
                std::vector<Subscription> pending;
                Observer observer;
                bool disposed = false;
            };
            auto state = std::make_shared<State>();
            state->observer = std::move(observer);
            // Lambdas hold the state strongly (the state holds only weak handles back), so a detached
            // chain keeps working.
            state->upstream = source.Subscribe([state, seconds, scheduler](const T& value) {
                if (state->disposed) return;
                std::erase_if(state->pending, [](const Subscription& p) { return !p.IsActive(); });
                state->pending.push_back(scheduler->Schedule(seconds, [state, value] {
                    if (!state->disposed) state->observer(value);
                }));
            });
            return Subscription([state] {
                state->disposed = true;
                state->upstream.Dispose();
                std::vector<Subscription> pending = std::move(state->pending);
                for (Subscription& p : pending) p.Dispose();
            });
        });
    }

private:
    std::shared_ptr<const SubscribeFunction> _subscribe;
};

// Emits function(latestA, latestB) on every value of either source once both have produced one.
template <typename A, typename B, typename Function,
          typename R = std::decay_t<std::invoke_result_t<Function&, const A&, const B&>>>
Observable<R> CombineLatest(Observable<A> a, Observable<B> b, Function function) {
    static_assert(!std::is_void_v<R>, "CombineLatest(): the function must return the combined value");
    return Observable<R>(
        [a = std::move(a), b = std::move(b), function](typename Observable<R>::Observer observer) {
            struct State {
                std::optional<A> latestA;
                std::optional<B> latestB;
                Subscription subscriptionA;
                Subscription subscriptionB;
                typename Observable<R>::Observer observer;
                Function function;
            };
            auto state = std::make_shared<State>(State{{}, {}, {}, {}, std::move(observer), function});
            state->subscriptionA = a.Subscribe([state](const A& value) {
                auto s = state;
                s->latestA = value;
                if (s->latestB) s->observer(s->function(*s->latestA, *s->latestB));
            });
            state->subscriptionB = b.Subscribe([state](const B& value) {
                auto s = state;
                s->latestB = value;
                if (s->latestA) s->observer(s->function(*s->latestA, *s->latestB));
            });
            return Subscription([state] {
                state->subscriptionA.Dispose();
                state->subscriptionB.Dispose();
            });
        });
}

}  // namespace brindle::rx
