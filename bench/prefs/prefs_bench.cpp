/*
 * Times a preference store working on real files: writes that change a value, writes that do not,
 * a read among 200 keys, and opening a store that already has content. Each benchmark makes its
 * own temporary directory, so no keys leak from one to another. The directory is declared before
 * the store, so the store is destroyed before its files are removed.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace {

using brindle::prefs::PreferenceStore;

struct TempDirectory {
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindle-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer, so pattern holds the
        // real name afterwards. The path is set only on success and otherwise stays empty.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDirectory() {
        // The error_code overload reports a failed removal instead of throwing a filesystem error,
        // which would end the process if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// A set that changes the value: one WAL commit on disk.
void BM_SetIntChanged(benchmark::State& state) {
    TempDirectory dir;
    PreferenceStore store;
    store.TryOpen(dir.path);
    int value = 0;
    for (auto _ : state) store.SetInt("session_counter", ++value);
}
BENCHMARK(BM_SetIntChanged);

// A set of the value already held: answered from memory.
void BM_SetIntUnchanged(benchmark::State& state) {
    TempDirectory dir;
    PreferenceStore store;
    store.TryOpen(dir.path);
    store.SetInt("session_counter", 5);
    for (auto _ : state) store.SetInt("session_counter", 5);
}
BENCHMARK(BM_SetIntUnchanged);

void BM_SetStringChanged(benchmark::State& state) {
    TempDirectory dir;
    PreferenceStore store;
    store.TryOpen(dir.path);
    std::string value(64, 'a');
    for (auto _ : state) {
        value[static_cast<std::size_t>(state.iterations() % 64)]++;
        store.SetString("last_active_time", value);
    }
}
BENCHMARK(BM_SetStringChanged);

void BM_GetInt(benchmark::State& state) {
    TempDirectory dir;
    PreferenceStore store;
    store.TryOpen(dir.path);
    for (int i = 0; i < 200; ++i) store.SetInt("log_try_counter_" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("log_try_counter_123"));
}
BENCHMARK(BM_GetInt);

// Start-up cost of loading a store with many keys.
void BM_Open(benchmark::State& state) {
    TempDirectory dir;
    {
        // The filling store has its own scope, so it is destroyed before the timed loop opens the
        // same directory.
        PreferenceStore store;
        store.TryOpen(dir.path);
        for (int i = 0; i < state.range(0); ++i) store.SetInt("key_" + std::to_string(i), i);
    }
    for (auto _ : state) {
        // Construction and destruction of the store fall inside the loop, so the figure includes
        // closing it as well as opening it.
        PreferenceStore store;
        benchmark::DoNotOptimize(store.TryOpen(dir.path));
    }
}
BENCHMARK(BM_Open)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
