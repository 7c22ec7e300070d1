/*
 * Runs coroutine tasks and resumes them when their waits end. Starting a task runs it at once up
 * to its first suspension; a wait parks its handle in a slot, and Tick resumes the handles whose
 * time, frame or predicate has come. Unfinished root tasks are owned by _roots, while slots only
 * refer to them and are reused through a free list.
 */
#include "engine/scene/task.h"

#include <algorithm>

namespace brindle::scene {
namespace {

// Accumulated float deltas drift; a wait of 0.5 s must end on the 30th frame at 60 fps, not the 31st.
constexpr double TimeEpsilon = 1e-9;

// Stands in until a clock is set; nothing here advances it.
const core::Clock& StillClock() {
    static const core::Clock clock;
    return clock;
}

}  // namespace

Task::promise_type::~promise_type() {
    // A task destroyed while waiting gives up its slot, so Tick can't resume a freed frame.
    if (waitSlot >= 0 && scheduler) scheduler->Unpark(waitSlot);
}

TaskScheduler::~TaskScheduler() {
    // Roots unpark themselves while this scheduler is still whole.
    _roots->tasks.clear();
}

void TaskScheduler::Run(Task& task) {
    if (!task._handle || task._handle.done()) return;
    // Set before resuming, since the promise's destructor needs it to unpark.
    task._handle.promise().scheduler = this;
    task._handle.resume();
}

void TaskScheduler::Start(Task task) {
    Run(task);
    if (!task.IsDone()) _roots->tasks.push_back({++_roots->lastId, std::move(task)});
}

rx::Subscription TaskScheduler::StartOwned(Task task) {
    Run(task);
    if (task.IsDone()) return {};
    const std::uint64_t id = ++_roots->lastId;
    _roots->tasks.push_back({id, std::move(task)});
    // The weak reference lets the subscription outlive the scheduler.
    return rx::Subscription(std::weak_ptr<rx::detail::SlotOwner>(_roots), id);
}

void TaskScheduler::Park(Task::Handle handle, WaitKind kind, core::TimeDomain domain, double seconds,
                         int frames, Predicate predicate, void* context) {
    int index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<int>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    const core::Clock& clock = _clock ? *_clock : StillClock();
    // Limits are absolute: a wait of 2 frames parked at frame 10 is ready at frame 12.
    slot = Slot{handle,    kind,    domain, clock.Now(domain) + seconds, clock.FrameCount() + frames,
                predicate, context, true};
    handle.promise().waitSlot = index;
    ++_parkedCount;
}

void TaskScheduler::Unpark(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    if (!slot.used) return;
    slot.handle.promise().waitSlot = -1;
    slot = Slot{};
    _freeSlots.push_back(index);
    --_parkedCount;
}

void TaskScheduler::Tick() {
    const core::Clock& clock = _clock ? *_clock : StillClock();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.used) continue;
        bool ready = false;
        switch (slot.kind) {
            case WaitKind::Seconds:
                ready = clock.Now(slot.domain) >= slot.deadline - TimeEpsilon;
                break;
            case WaitKind::Frames:
                ready = clock.FrameCount() >= slot.frame;
                break;
            case WaitKind::Until:
                ready = slot.predicate(slot.context);
                break;
        }
        if (!ready) continue;
        // Copied out because Unpark clears the slot and resuming may reallocate _slots.
        Task::Handle handle = slot.handle;
        Unpark(static_cast<int>(i));
        handle.resume();  // may park again, into this or another slot, or end and free its frame
    }
    // Finished roots are freed only after the walk.
    std::erase_if(_roots->tasks, [](const Roots::Entry& e) { return e.task.IsDone(); });
}

}  // namespace brindle::scene
