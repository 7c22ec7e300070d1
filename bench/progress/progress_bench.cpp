/*
 * Times the encoding and decoding of fifty progress records purely in memory. Both directions
 * start from the same generated records, and the reader's input is encoded once by the serializer
 * itself, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "progress/progress_serializer.h"

namespace {

using brindle::ProgressSerializer;
using brindle::ProgressStatusRecord;

std::vector<ProgressStatusRecord> FullPartition() {
    std::vector<ProgressStatusRecord> records;
    for (int level = 50; level < 100; ++level) {
        // Mixes the flags from record to record: level 50 gives {true, false, true} and false,
        // level 60 gives true throughout.
        records.emplace_back(level, std::array<bool, 3>{level % 2 == 0, level % 3 == 0, true},
                             level % 4 == 0);
    }
    return records;
}

// What the save worker does per save before the file is written.
void WriteFullPartition(benchmark::State& state) {
    const std::vector<ProgressStatusRecord> records = FullPartition();
    const ProgressSerializer serializer;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        // Empties the buffer but keeps its capacity, so later passes can reuse the memory.
        bytes.clear();
        serializer.Serialize(records, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The buffer holds the last pass's output, so its size times the iterations gives the total.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(WriteFullPartition);

// What loading a partition costs once its file is in memory.
void ReadFullPartition(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ProgressSerializer().Serialize(FullPartition());
    const ProgressSerializer serializer;
    for (auto _ : state) {
        ProgressSerializer::Decoded decoded = serializer.Deserialize(bytes);
        benchmark::DoNotOptimize(decoded.records.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadFullPartition);

}  // namespace

BENCHMARK_MAIN();
