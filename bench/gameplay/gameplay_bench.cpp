#include <benchmark/benchmark.h>

#include "play/headless_game.h"
#include "player/player.h"
#include "state/level.h"

namespace brindle {
namespace {

// One frame of a run under perfect play: physics, stepping, taps, removals and the background
// build of the next stage. A fall or the end of the stage range starts the run again (not timed).
void BM_GamePlayFrame(benchmark::State& state) {
    HeadlessGame harness;
    harness.SetUpTemporary();
    const int firstStage = static_cast<int>(state.range(0));
    harness.LoadRun(firstStage);
    for (auto _ : state) {
        harness.StepPerfect();
        if (harness.GetPlayer().IsDead().Value() || Level::Current().Value() > firstStage + 3) {
            state.PauseTiming();
            harness.LoadRun(firstStage);
            state.ResumeTiming();
        }
    }
    harness.TearDown();
}
BENCHMARK(BM_GamePlayFrame)->Arg(0)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindle

BENCHMARK_MAIN();
