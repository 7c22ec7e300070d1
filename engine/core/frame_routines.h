#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"

namespace brindle::core {

// Per-frame routines: a callback run once per frame with the delta time of its domain, until it
// returns false or its handle is disposed (main thread only).
//
// A routine started before the routines' turn in a frame first runs in that frame; one started while
// routines run (from another routine) first runs in the next frame. Routines run in start order.
// Running allocates nothing; starting allocates only when the slot list grows.
class FrameRoutines {
public:
    using Routine = std::function<bool(float deltaSeconds)>;

    explicit FrameRoutines(const Clock& clock);
    ~FrameRoutines();
    FrameRoutines(const FrameRoutines&) = delete;
    FrameRoutines& operator=(const FrameRoutines&) = delete;

    rx::Subscription Start(TimeDomain domain, Routine routine);
    void Tick();
    void StopAll();
    std::size_t RunningCount() const;

    // Streams of the scaled delta time, emitted in the update and the late-update phase.
    rx::Observable<float> EveryUpdate() const { return _update.AsObservable(); }
    rx::Observable<float> EveryLateUpdate() const { return _lateUpdate.AsObservable(); }
    // Called by the frame loop in those phases.
    void PublishUpdate() { _update.OnNext(_clock.DeltaTime()); }
    void PublishLateUpdate() { _lateUpdate.OnNext(_clock.DeltaTime()); }

private:
    class List;
    const Clock& _clock;
    std::shared_ptr<List> _list;
    rx::Subject<float> _update;
    rx::Subject<float> _lateUpdate;
};

}  // namespace brindle::core
