/*
 * Times TileManager under two loads: laying and removing a stage of linked tiles, and looking up
 * ids among 300 tiles, each after a Clear because both benchmarks share the static manager.
 */
#include <benchmark/benchmark.h>

#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"

namespace {

using namespace brindle;

// Steady play: a stage laid out ahead of the runner while the tiles behind it are removed.
void BM_LayAndRemoveStage(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    TileManager::Clear();
    int level = 0;
    for (auto _ : state) {
        // The modulo bounds the level numbers to 0 through 399 however many iterations run.
        const int start = TileIDDecoder::LevelToId(level % 400);
        Tile* prev = nullptr;
        for (int order = 0; order < tiles; ++order) {
            Tile& tile =
                TileManager::Get(start + order, TileType::Normal, {0.0f, float(order)}, {0.0f, 1.0f});
            tile.SetPrev(prev);
            prev = &tile;
        }
        for (int order = 0; order < tiles; ++order) TileManager::Remove(start + order);
        ++level;
    }
    state.SetItemsProcessed(state.iterations() * tiles);
}
BENCHMARK(BM_LayAndRemoveStage)->Arg(150);

void BM_GetTile(benchmark::State& state) {
    TileManager::Clear();
    for (int order = 0; order < 300; ++order) TileManager::Get(5000 + order, TileType::Normal, {}, {});
    int order = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TileManager::GetTile(5000 + order));
        // 7 and 300 share no factor, so the walk reaches all 300 ids before repeating, without
        // going in sequence.
        order = (order + 7) % 300;
    }
}
BENCHMARK(BM_GetTile);

}  // namespace

BENCHMARK_MAIN();
