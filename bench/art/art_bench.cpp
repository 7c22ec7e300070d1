// Start-up cost of the procedural art: the whole library, and its larger parts on their own.
#include <benchmark/benchmark.h>

#include "art/art_library.h"
#include "art/background_meshes.h"
#include "art/gimmick_pictures.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "art/ui_pictures.h"
#include "engine/render/null_renderer.h"

namespace {

using namespace brindle;

// Renderer and library are constructed afresh in each iteration, so one pass cannot profit from
// what these two objects held in the last. Their construction, release and destruction count
// towards the reported time.
void BuildAndUploadLibrary(benchmark::State& state) {
    for (auto _ : state) {
        render::NullRenderer renderer;
        art::ArtLibrary library;
        benchmark::DoNotOptimize(library.Load(renderer));
        // Releases while the renderer that was passed to Load still exists.
        library.Release();
    }
}
BENCHMARK(BuildAndUploadLibrary)->Unit(benchmark::kMillisecond);

void RunnerSheet(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::MakeRunnerSheet());
}
BENCHMARK(RunnerSheet)->Unit(benchmark::kMillisecond);

// Covers a single gimmick, so the figure is the price of one texture and not of a set.
void PlainTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::MakePlainTexture(LevelGimmick::Gimmick::Narrow));
}
BENCHMARK(PlainTexture)->Unit(benchmark::kMillisecond);

void PortalTexture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::MakePortalTexture(LevelGimmick::Gimmick::Basic));
}
BENCHMARK(PortalTexture)->Unit(benchmark::kMillisecond);

// Yields one time for six sheets together, so a slowdown in one of them shows only in the sum.
void SmallSheets(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(art::MakeItemSheet());
        benchmark::DoNotOptimize(art::MakeUiSheet());
        benchmark::DoNotOptimize(art::MakeStageButtonSheet());
        benchmark::DoNotOptimize(art::MakeCostumeSheet());
        benchmark::DoNotOptimize(art::MakeSmokeSheet());
        benchmark::DoNotOptimize(art::MakeMarkerSheet());
    }
}
BENCHMARK(SmallSheets)->Unit(benchmark::kMillisecond);

// One iteration walks the whole of AllGimmicks, so this time grows with that list, unlike the two
// texture benchmarks above.
void BackgroundMeshes(benchmark::State& state) {
    for (auto _ : state)
        for (LevelGimmick::Gimmick g : art::AllGimmicks)
            benchmark::DoNotOptimize(art::MakeBackgroundMeshes(g));
}
BENCHMARK(BackgroundMeshes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
