#pragma once

// Coroutines over the frame loop: the one asynchronous mechanism of the game (boot, game over,
// tutorials, the gem queue).
//
//   Task Boot(SceneManager& scenes) {
//     co_await scenes.LoadAdditive("Menus");
//     co_await WaitSeconds(core::TimeDomain::Real, 0.5);
//   }
//   component.StartTask(Boot(scenes));
//
// A Task is lazy: it runs when started on a scheduler (or awaited by another task), synchronously
// up to its first wait. Destroying the Task that owns a coroutine cancels it at its current wait;
// nothing after that wait runs. Waits on time or frames are parked in the scheduler and resumed by
// TaskScheduler::Tick; waits on streams and operations resume as soon as the value arrives.

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/rx/observable.h"
#include "engine/rx/subscription.h"

namespace brindle::scene {

class TaskScheduler;

class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        std::coroutine_handle<> continuation;
        int waitSlot = -1;  // the scheduler slot this coroutine is parked in, if any
        // Set while the awaiting task runs this one inside its co_await: an end there hands back to
        // it (the co_await goes straight on) instead of resuming it from here.
        bool runningInline = false;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            // No symmetric transfer (a tail call, which WebAssembly's builds cannot always have): a
            // task that ended after a wait resumes its awaiter from here. The awaiter may destroy
            // this frame meanwhile, so nothing of it is touched after the resume.
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    std::coroutine_handle<> next = h.promise().continuation;
                    if (!h.promise().runningInline && next) next.resume();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        // Frame code does not throw; an escaping exception is a bug worth stopping on.
        void unhandled_exception() { std::terminate(); }
        ~promise_type();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Cancel();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Cancel(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return !_handle || _handle.done(); }
    // Destroys the coroutine where it waits; an unstarted task never runs.
    void Cancel() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    // Awaiting a task starts it on the awaiting task's scheduler and resumes the awaiter when it ends.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(Handle parent) noexcept {
                child.promise().scheduler = parent.promise().scheduler;
                child.promise().continuation = parent;
                child.promise().runningInline = true;
                child.resume();
                // Ended without waiting: the awaiter goes straight on. Else the child's end resumes it.
                if (child.done()) return false;
                child.promise().runningInline = false;
                return true;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{_handle};
    }

private:
    friend class TaskScheduler;
    explicit Task(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Parks waiting coroutines and resumes them from the frame loop (the timers and routines phase).
class TaskScheduler {
public:
    // Waits on time and frames follow `clock`; with none set they follow a clock that never moves.
    explicit TaskScheduler(const core::Clock* clock = nullptr) : _clock(clock) {
        _slots.reserve(64);
        _freeSlots.reserve(64);
        _roots->tasks.reserve(16);
    }
    void SetClock(const core::Clock* clock) { _clock = clock; }
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Runs the task up to its first wait and keeps it until it ends (fire and forget).
    void Start(Task task);
    // The same, for owners that are not components: disposing the handle (or the lifetime it is added
    // to) cancels the task at its current wait. Do not dispose it from inside the task itself.
    [[nodiscard]] rx::Subscription StartOwned(Task task);
    // Runs the task up to its first wait; the caller keeps it, and cancels it by destroying it.
    void Run(Task& task);

    // Called once per frame, after the clock has advanced. A wait of s seconds ends in the first tick at
    // which the clock reads at least its start time plus s (as core::Timers), so one begun during a
    // frame's Update counts from that frame's time and never ends in that frame unless s is 0.
    void Tick();

    std::size_t ParkedCount() const { return _parkedCount; }
    std::size_t RunningCount() const { return _roots->tasks.size(); }

    // The parking interface of the awaiters below.
    enum class WaitKind : std::uint8_t { Seconds, Frames, Until };
    using Predicate = bool (*)(void* context);
    void Park(Task::Handle handle, WaitKind kind, core::TimeDomain domain, double seconds, int frames,
              Predicate predicate, void* context);
    void Unpark(int slot);

private:
    struct Slot {
        Task::Handle handle;
        WaitKind kind = WaitKind::Seconds;
        core::TimeDomain domain = core::TimeDomain::Game;
        double deadline = 0.0;
        std::int64_t frame = 0;
        Predicate predicate = nullptr;
        void* context = nullptr;
        bool used = false;
    };

    std::vector<Slot> _slots;
    std::vector<int> _freeSlots;
    // Held through a shared pointer so a handle from StartOwned that outlives us disposes nothing.
    struct Roots final : rx::detail::SlotOwner {
        struct Entry {
            std::uint64_t id;
            Task task;
        };
        std::vector<Entry> tasks;
        std::uint64_t lastId = 0;
        void Remove(std::uint64_t id) override {
            std::erase_if(tasks, [id](const Entry& e) { return e.id == id; });
        }
        bool Contains(std::uint64_t id) const override {
            return std::any_of(tasks.begin(), tasks.end(), [id](const Entry& e) { return e.id == id; });
        }
    };
    std::shared_ptr<Roots> _roots = std::make_shared<Roots>();
    const core::Clock* _clock;
    std::size_t _parkedCount = 0;
};

// co_await WaitSeconds(domain, s): Game time stops while the time scale is 0; Real time never does.
inline auto WaitSeconds(core::TimeDomain domain, double seconds) {
    struct Awaiter {
        core::TimeDomain domain;
        double seconds;
        bool await_ready() const noexcept { return seconds <= 0.0; }
        void await_suspend(Task::Handle h) {
            h.promise().scheduler->Park(h, TaskScheduler::WaitKind::Seconds, domain, seconds, 0, nullptr,
                                        nullptr);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{domain, seconds};
}

// co_await WaitFrames(n): resumes n frames later (1 = the next frame).
inline auto WaitFrames(int frames) {
    struct Awaiter {
        int frames;
        bool await_ready() const noexcept { return frames <= 0; }
        void await_suspend(Task::Handle h) {
            h.promise().scheduler->Park(h, TaskScheduler::WaitKind::Frames, core::TimeDomain::Game, 0.0,
                                        frames, nullptr, nullptr);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{frames};
}

// co_await WaitUntil(pred): checked at once, then once per frame.
template <typename Pred>
auto WaitUntil(Pred predicate) {
    struct Awaiter {
        Pred predicate;
        bool await_ready() { return predicate(); }
        void await_suspend(Task::Handle h) {
            h.promise().scheduler->Park(h, TaskScheduler::WaitKind::Until, core::TimeDomain::Game, 0.0, 0,
                                        &Awaiter::Check, this);
        }
        void await_resume() const noexcept {}
        static bool Check(void* self) { return static_cast<Awaiter*>(self)->predicate(); }
    };
    return Awaiter{std::move(predicate)};
}

// co_await NextValue(observable): the next value the stream emits; a stream that emits while being
// subscribed (a property's current value) answers at once. Resumes inside the stream's notification.
template <typename T>
auto NextValue(rx::Observable<T> source) {
    struct Awaiter {
        rx::Observable<T> source;
        std::optional<T> value;
        rx::Subscription subscription;
        std::coroutine_handle<> waiting;

        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> h) {
            subscription = source.Subscribe([this](const T& v) {
                if (value) return;
                value = v;
                if (auto w = std::exchange(waiting, {})) w.resume();
            });
            if (value) {
                subscription.Dispose();
                return false;
            }
            waiting = h;
            return true;
        }
        T await_resume() {
            subscription.Dispose();
            return std::move(*value);
        }
    };
    return Awaiter{std::move(source), std::nullopt, {}, {}};
}

}  // namespace brindle::scene
