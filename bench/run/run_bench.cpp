// bench-run: steady play under the autopilot. The CPU time of one frame (median and p99), heap
// allocations per steady frame (a replaced operator new counts them), and simulated seconds per
// wall-clock second over long runs and the full stage sweep. Steady frames are those that build no
// stage: no background build or gem placement before or after them, and no stage change in them.
//
// BRINDLE_ALLOC_TRACE=N prints a backtrace of the first N allocations made in steady frames.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/scene/game_object.h"
#include "play/autoplay_run.h"
#include "play/headless_game.h"
#include "state/level.h"
#include "world/collectibles.h"
#include "world/map_generator.h"

// ---- Allocation counting -----------------------------------------------------------------------

namespace {

// Only the main thread counts: the save worker may allocate while it writes a file.
thread_local bool g_counting = false;
std::atomic<long long> g_allocations{0};
int g_traceLeft = -1;  // -1: not read yet

// Backtraces of the frame being measured, printed only if it turns out steady.
struct Trace {
    void* frames[32];
    int depth;
};
Trace g_traces[16];
int g_traceCount = 0;

void Count() {
    if (!g_counting) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_traceLeft < 0) {
        const char* env = std::getenv("BRINDLE_ALLOC_TRACE");
        g_traceLeft = env != nullptr ? std::atoi(env) : 0;
    }
    if (g_traceLeft > 0 && g_traceCount < 16) {
        // backtrace() may allocate on first use; stop counting while it runs.
        g_counting = false;
        Trace& t = g_traces[g_traceCount++];
        t.depth = backtrace(t.frames, 32);
        g_counting = true;
    }
}

void PrintTraces() {
    for (int i = 0; i < g_traceCount && g_traceLeft > 0; ++i, --g_traceLeft) {
        static const char header[] = "--- allocation in a steady frame:\n";
        (void)!write(2, header, sizeof header - 1);
        backtrace_symbols_fd(g_traces[i].frames, g_traces[i].depth, 2);
    }
    g_traceCount = 0;
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// ---- Benchmarks --------------------------------------------------------------------------------

namespace brindle {

HeadlessGame* g_harness = nullptr;

namespace {

constexpr int WarmUpFrames = 60 * 60;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

HeadlessGame& Harness() {
    if (g_harness == nullptr) {
        g_harness = new HeadlessGame();
        g_harness->SetUpTemporary();
    }
    return *g_harness;
}

bool Building(HeadlessGame& harness) {
    const GemGenerator* gems = harness.Map().Object().GetComponent<GemGenerator>();
    return harness.Map().IsBuilding() || (gems != nullptr && gems->PendingCount() > 0);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// One frame of steady play from stage `range(0)` on; a fall or 20 stages start the run again.
void BM_SteadyFrame(benchmark::State& state) {
    HeadlessGame& harness = Harness();
    const int first = static_cast<int>(state.range(0));
    harness.LoadRun(first);
    Autopilot pilot;
    // A minute of play first, so pools and buffers reach the size a run needs; a fresh run
    // afterwards starts from where a player's second run would.
    for (int frame = 0; frame < WarmUpFrames && !harness.GetPlayer().IsDead().Value(); ++frame) {
        StepWithAutopilot(harness, pilot);
    }
    harness.LoadRun(first);
    pilot = Autopilot();
    std::vector<double> frameSeconds;
    frameSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
    long long allocations = 0;
    long long steadyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Step through frames that build (untimed) until the next one is steady.
        for (;;) {
            if (harness.GetPlayer().IsDead().Value() || Level::Current().Value() >= first + 20) {
                harness.LoadRun(first);
                pilot = Autopilot();
                continue;
            }
            if (!Building(harness)) break;
            StepWithAutopilot(harness, pilot);
        }
        const int level = Level::Current().Value();
        state.ResumeTiming();

        g_allocations = 0;
        g_traceCount = 0;
        g_counting = true;
        const double begin = ThreadCpuSeconds();
        StepWithAutopilot(harness, pilot);
        const double seconds = ThreadCpuSeconds() - begin;
        g_counting = false;

        // A frame that changed the stage started the next build: not steady after all.
        if (Level::Current().Value() != level || Building(harness)) continue;
        PrintTraces();
        frameSeconds.push_back(seconds);
        allocations += g_allocations;
        ++steadyFrames;
    }
    state.counters["median_us"] = Percentile(frameSeconds, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(frameSeconds, 0.99) * 1e6;
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs_per_frame"] =
        steadyFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(steadyFrames) : 0.0;
}
// A stage's steady frame costs what changes in it, not how much track and how many items it holds,
// which grow with the stage.
BENCHMARK(BM_SteadyFrame)
    ->Arg(0)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(479)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

// One long run played through, from `range(0)` for `range(1)` stages.
void BM_LongRun(benchmark::State& state) {
    HeadlessGame& harness = Harness();
    AutoplayPlan plan;
    plan.startStage = static_cast<int>(state.range(0));
    plan.untilStage = plan.startStage + static_cast<int>(state.range(1));
    AutoplayReport report;
    for (auto _ : state) report = PlayAutoplay(harness, plan);
    state.counters["stages"] = report.stagesCleared;
    state.counters["sim_s"] = report.simSeconds;
    state.counters["wall_s"] = report.wallSeconds;
    state.counters["sim_per_wall"] = report.wallSeconds > 0 ? report.simSeconds / report.wallSeconds : 0.0;
    if (!report.reachedTarget) state.SkipWithError("the autopilot fell before the target stage");
}
// The last one is the whole game in one run.
BENCHMARK(BM_LongRun)
    ->Args({0, 100})
    ->Args({300, 100})
    ->Args({0, 499})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Every stage from its own start, as the end-to-end sweep plays them.
void BM_FullSweep(benchmark::State& state) {
    HeadlessGame& harness = Harness();
    int crowns = 0;
    double sim = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        crowns = 0;
        for (int stage = 0; stage <= Level::LevelMax; ++stage) {
            const double before = harness.Time();
            const StageReport r = PlayStage(harness, stage);
            sim += harness.Time() - before;
            if (r.cleared && r.stars == 3 && r.crown) ++crowns;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["crowned_stages"] = crowns;
    state.counters["sim_per_wall"] = wall > 0 ? sim / wall : 0.0;
}
BENCHMARK(BM_FullSweep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brindle

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The run ends before the process does, so nothing of it plays on at exit.
    if (brindle::g_harness != nullptr) brindle::g_harness->TearDown();
    return 0;
}
