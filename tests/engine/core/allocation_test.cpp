// Steady play must not touch the heap: this binary counts the allocations of the frames below.
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/static_event.h"
#include "engine/rx/subject.h"
#include "tests/support/allocation_counter.h"

namespace brindle::core {
namespace {

TEST(AllocationTest, SteadyFramesAllocateNothing) {
    FrameLoop loop;
    rx::Lifetime lifetime;
    rx::Subject<int> taps;
    rx::ReactiveProperty<int> tile(0);
    rx::StaticEvent<int> onStep;
    int seen = 0;

    // A frame's worth of typical work: notifications, a chain, timers fired and rescheduled from
    // their pool, routines, phase hooks.
    taps.AsObservable()
        .Where([](int v) { return v >= 0; })
        .Select([](int v) { return v + 1; })
        .Subscribe([&](int v) { seen += v; })
        .AddTo(lifetime);
    tile.Subscribe([&](int v) { seen += v; }).AddTo(lifetime);
    onStep.Subscribe([&](int v) { seen += v; }).AddTo(lifetime);
    loop.GetTimers().Every(TimeDomain::Game, 0.05, [&] { ++seen; }).AddTo(lifetime);
    loop.GetRoutines().Start(TimeDomain::Real, [&](float) { return ++seen > 0; }).AddTo(lifetime);
    loop.GetRoutines().EveryUpdate().Subscribe([&](float) { ++seen; }).AddTo(lifetime);
    rx::Subscription pending;
    loop.AddHook(FramePhase::Update,
                 [&](const Clock& clock) {
                     taps.OnNext(static_cast<int>(clock.FrameCount()));
                     tile.SetValue(static_cast<int>(clock.FrameCount() / 4));
                     onStep.Invoke(1);
                     // A one-shot timer per frame, cancelled or fired, reusing pooled slots.
                     pending = loop.GetTimers().After(TimeDomain::Game, 0.02, [&seen] { ++seen; });
                 })
        .AddTo(lifetime);

    FixedStepDriver driver(loop);
    driver.Run(120);  // warm-up: pools and heaps reach their working size

    test_support::CountAllocations counter;
    driver.Run(600);
    EXPECT_EQ(counter.Count(), 0u) << counter.FirstAllocation();
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace brindle::core
