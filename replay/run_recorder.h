#pragma once

#include <optional>

#include "engine/rx/observable.h"
#include "replay/replay_file.h"

namespace brindle {

// Turns every run the runner plays into a replay: its start, its taps and what it achieved. A run
// that is not itself a replay is offered to the stage's best runs when it ends. Main thread only.
class RunRecorder {
public:
    // Makes the session's recorder; BootGame does, before the first run.
    static void Install();
    // Whether new runs are offered as best runs (on unless a tool turns it off).
    static void KeepBestRuns(bool keep);

    // The last run that ended and was not a replay.
    static const std::optional<Replay>& LastRun();
    // The last run that ended, a replay or not.
    static const std::optional<Replay>& LastPlayed();
    static rx::Observable<Replay> OnRunRecorded();
};

}  // namespace brindle
