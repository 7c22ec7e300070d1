#include <benchmark/benchmark.h>

#include <string>

#include "generation/map_code_factory.h"

namespace {

// Every stage as a cold cache would produce it: the fixed codes and a full pipeline run for each
// generated stage (GetCode's first request does exactly this work).
void BM_AllStagesFromColdCache(benchmark::State& state) {
    for (auto _ : state) {
        size_t tiles = 0;
        for (int level = 0; level < brindle::MapCodeFactory::FixedCodeCount; ++level)
            tiles += brindle::MapCodeFactory::GetCode(level).size();
        for (int level = brindle::MapCodeFactory::FixedCodeCount; level < 500; ++level) {
            const std::string code = brindle::MapCodeFactory::Generate(level);
            tiles += code.size();
        }
        benchmark::DoNotOptimize(tiles);
    }
}
BENCHMARK(BM_AllStagesFromColdCache)->Unit(benchmark::kMillisecond);

void BM_CachedLookup(benchmark::State& state) {
    brindle::MapCodeFactory::GetCode(321);
    for (auto _ : state) benchmark::DoNotOptimize(brindle::MapCodeFactory::GetCode(321).data());
}
BENCHMARK(BM_CachedLookup);

}  // namespace

BENCHMARK_MAIN();
