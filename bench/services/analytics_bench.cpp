#include <benchmark/benchmark.h>

#include <array>

#include "services/analytics/analytics_service.h"
#include "services/analytics/event_line.h"
#include "services/analytics/events_file.h"
#include "tests/support/temp_directory.h"

namespace {

using brindle::AnalyticsParameter;

// The largest event of a run, as the stage logger builds it.
const std::array StageEnd = {
    AnalyticsParameter::Int("stage", 123),
    AnalyticsParameter::String("start_date", "2026-12-24T17:04:33"),
    AnalyticsParameter::String("end_date", "2026-12-24T17:05:10"),
    AnalyticsParameter::String("end_type", "first_fail"),
    AnalyticsParameter::Double("stage_time", 37.25),
    AnalyticsParameter::Double("stage_ts", 9876.5),
    AnalyticsParameter::Int("skip", 1),
    AnalyticsParameter::Int("star", 0),
    AnalyticsParameter::Int("try", 14),
    AnalyticsParameter::Int("tile_died", 123045),
};

void BM_FormatStageEnd(benchmark::State& state) {
    char line[brindle::EventsFile::LineCapacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            brindle::FormatEventLine(line, sizeof(line), "2026-12-24T17:05:10", "stage_end", StageEnd));
    }
}
BENCHMARK(BM_FormatStageEnd);

// What the frame pays to log an event: the time, the line, the hand-over to the writer. The writer
// is given time to keep up every 64 events, so this measures queued lines, not dropped ones.
void BM_LogStageEnd(benchmark::State& state) {
    brindle::test_support::TempDirectory folder("bench-analytics");
    brindle::LocalAnalytics analytics(folder / "analytics");
    int n = 0;
    for (auto _ : state) {
        analytics.LogEvent("stage_end", StageEnd);
        if (++n % 64 == 0) {
            state.PauseTiming();
            analytics.Drain();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LogStageEnd);

}  // namespace

BENCHMARK_MAIN();
