#include "app/script_feedback_keys.h"

#include "progress/stage_attempts.h"
#include "runner/run_progress.h"
#include "runner/tap_feedback.h"
#include "state/level.h"

namespace brindle {

const std::vector<std::string>& FeedbackScriptKeys() {
    static const std::vector<std::string> keys = {"last_tap", "tap_streak", "attempt", "progress",
                                                  "best_progress"};
    return keys;
}

std::optional<std::string> FeedbackScriptValue(const std::string& key) {
    if (key == "last_tap") return std::string(TapTimingName(TapFeedback::LastTap().Value()));
    if (key == "tap_streak") return std::to_string(TapFeedback::Streak().Value());
    const RunProgressReport& run = RunProgress::Current().Value();
    // Outside a run, what is stored for the current stage.
    const bool inRun = run.stage == Level::Current().Value();
    if (key == "attempt")
        return std::to_string(inRun ? run.attempt : StageAttempts::Attempts(Level::Current().Value()));
    if (key == "progress") return std::to_string(inRun ? run.progress : 0);
    if (key == "best_progress") {
        const int stored = StageAttempts::BestProgress(Level::Current().Value());
        return std::to_string(inRun && run.best > stored ? run.best : stored);
    }
    return std::nullopt;
}

}  // namespace brindle
