// Per-frame costs of the reactive layer and the timers.
#include <benchmark/benchmark.h>

#include "engine/core/timers.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"

namespace brindle {
namespace {

// Throughput is counted in deliveries: each pass pushes once and counts range(0) items, one per
// subscriber.
void BM_SubjectOnNext(benchmark::State& state) {
    rx::Subject<int> subject;
    rx::Lifetime lifetime;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) subject.Subscribe([&sum](int v) { sum += v; }).AddTo(lifetime);
    for (auto _ : state) {
        subject.OnNext(1);
        // Makes the compiler treat sum as used on each pass, so the callbacks' additions can't be
        // dropped.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(8)->Arg(64);

void BM_PropertyThroughChain(benchmark::State& state) {
    rx::ReactiveProperty<int> property(0);
    int sum = 0;
    rx::Subscription s = property.AsObservable()
                             .Where([](int v) { return v % 2 == 0; })
                             .Select([](int v) { return v * 3; })
                             .Subscribe([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state) {
        // The value alternates between odd and even, so half the passes stop at Where: 1 is
        // dropped, while 2 goes on and adds 6.
        property.SetValue(++value);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PropertyThroughChain);

// One frame of timers with `range` pending removal-style timers, a few firing and being replaced.
void BM_TimersTick(benchmark::State& state) {
    core::Clock clock;
    core::Timers timers(clock);
    rx::Lifetime lifetime;
    int fired = 0;
    const auto pending = static_cast<int>(state.range(0));
    for (int i = 0; i < pending; ++i) {
        // Due times are spread evenly over four seconds, so they don't all expire in one tick:
        // with 16 pending they are 0, 0.25, 0.5 and so on up to 3.75.
        timers.After(core::TimeDomain::Game, 4.0 * i / pending, [&fired] { ++fired; }).AddTo(lifetime);
    }
    for (auto _ : state) {
        clock.Advance(1.0f / 60.0f);
        timers.Tick();
        // Due about 240 frames later at this step, so the set keeps turning over during a long
        // run.
        timers.After(core::TimeDomain::Game, 4.0, [&fired] { ++fired; }).Detach();
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TimersTick)->Arg(16)->Arg(1000);

}  // namespace
}  // namespace brindle
