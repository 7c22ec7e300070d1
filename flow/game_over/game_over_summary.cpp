/*
 * Turns the run's progress report and the last fall into the game-over texts. Either of two
 * subscriptions triggers Refresh(), which rereads every value, so the later of the two leaves the
 * texts complete. The report itself is not subscribed to, so it has to be up to date by then.
 */
#include "flow/game_over/game_over_summary.h"

#include "engine/canvas/graphic.h"

namespace brindle {

std::string GameOverSummary::AttemptLine(const RunProgressReport& report) {
    return report.attempt > 0 ? "Attempt " + std::to_string(report.attempt) : std::string();
}

std::string GameOverSummary::ProgressLine(const RunProgressReport& report) {
    return report.stage >= 0 ? std::to_string(report.progress) + "%" : std::string();
}

// A negative stage means there is no progress to show, so the line is empty, as in ProgressLine().
std::string GameOverSummary::BestLine(const RunProgressReport& report) {
    if (report.stage < 0) return {};
    if (report.newBest) return "New best!";
    return "Best " + std::to_string(report.best) + "%";
}

void GameOverSummary::Start() {
    // Both are set at the fall, before the screen comes up; a new run clears them.
    RunProgress::Fallen().Subscribe([this](const bool&) { Refresh(); }).AddTo(Lifetime());
    TapFeedback::LastFall().Subscribe([this](const FallReport&) { Refresh(); }).AddTo(Lifetime());
}

// Without a fall the attempt, progress and best lines are blanked, while the reason is written
// either way.
void GameOverSummary::Refresh() {
    const bool fallen = RunProgress::Fallen().Value();
    const RunProgressReport& report = RunProgress::Current().Value();
    auto set = [](canvas::Text* text, std::string value) {
        if (text != nullptr) text->text = std::move(value);
    };
    set(reasonText, FallReasonText(TapFeedback::LastFall().Value().reason));
    set(attemptText, fallen ? AttemptLine(report) : std::string());
    set(progressText, fallen ? ProgressLine(report) : std::string());
    set(bestText, fallen ? BestLine(report) : std::string());
}

}  // namespace brindle
