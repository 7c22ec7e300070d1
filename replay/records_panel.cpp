/*
 * Wires the records screen's buttons and fills in what it shows. Open repaints all cells and the
 * totals through Refresh, then picks a stage. Each later choice, by cell or by the previous and
 * next buttons, goes through Choose, which clamps the index before ShowChosen reads it. Choosing
 * moves the marker and updates the stage line and the watch button, while cell colours and totals
 * stay as the last Open left them.
 */
#include "replay/records_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/rx/subscription.h"
#include "engine/scene/game_object.h"
#include "progress/level_progress_manager.h"
#include "progress/stage_attempts.h"
#include "replay/best_runs.h"
#include "replay/replay_watch.h"
#include "replay/run_records.h"
#include "state/level.h"
#include "ui/pelago/ui_element_group.h"

namespace brindle {
namespace {

// Set in the scene: the cells' colours, from a stage never cleared to a crowned one.
constexpr glm::vec4 Locked{0.22f, 0.24f, 0.30f, 1.0f};
constexpr glm::vec4 NoStars{0.42f, 0.46f, 0.56f, 1.0f};
constexpr glm::vec4 OneStar{0.62f, 0.52f, 0.26f, 1.0f};
constexpr glm::vec4 TwoStars{0.84f, 0.66f, 0.22f, 1.0f};
constexpr glm::vec4 ThreeStars{1.0f, 0.82f, 0.20f, 1.0f};
constexpr glm::vec4 Crowned{0.66f, 0.38f, 0.96f, 1.0f};
constexpr glm::vec4 Frontier{0.36f, 0.86f, 0.96f, 1.0f};

int StarsOf(int stage) {
    const auto collected = LevelProgressManager::GetProgressStatus(stage).Collected();
    return static_cast<int>(std::count(collected.begin(), collected.end(), true));
}

// The order of the tests decides: the frontier wins over any record, and a crown wins over the
// star count. With the next level at 12, cell 12 is Frontier, 13 and up are Locked, and 0 to 11
// are coloured by their records.
glm::vec4 ColourOf(int stage) {
    const int next = Level::NextLevel().Value();
    if (stage == next) return Frontier;
    if (stage > next) return Locked;
    if (LevelProgressManager::GetProgressStatus(stage).GemComplete()) return Crowned;
    switch (StarsOf(stage)) {
        case 3:
            return ThreeStars;
        case 2:
            return TwoStars;
        case 1:
            return OneStar;
        default:
            return NoStars;
    }
}

}  // namespace

void RecordsPanel::Start() {
    // A button not set in the scene is skipped. Each subscription is tied to the component's
    // lifetime because the handlers capture `this`.
    auto bind = [this](canvas::Button* button, auto press) {
        if (button) button->OnClick().Subscribe([press](const rx::Unit&) { press(); }).AddTo(Lifetime());
    };
    bind(openButton, [this] { Open(); });
    bind(closeButton, [this] { Close(); });
    // Choose clamps, so stepping back from the first stage stays there rather than wrapping to the
    // last.
    bind(previousButton, [this] { Choose(_chosen - 1); });
    bind(nextButton, [this] { Choose(_chosen + 1); });
    bind(watchButton, [this] {
        // Asked for at the press rather than kept from ShowChosen, so no pointer to a replay is
        // held between frames.
        const Replay* best = BestRuns::Of(_chosen);
        if (best == nullptr || gameStarter == nullptr) return;
        if (ReplayWatch::Watch(*best, *gameStarter).empty()) Close();
    });
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A copy for each turn of the loop, so every handler keeps its own stage and not the
        // running index.
        const int stage = static_cast<int>(i);
        bind(cells[i], [this, stage] { Choose(stage); });
    }
}

void RecordsPanel::Open() {
    Refresh();
    // Once the next level lies past the last stage, the last stage is chosen instead.
    Choose(std::min(Level::NextLevel().Value(), Level::LevelMax));
    if (group) group->TurnOn(TurnSeconds);
}

void RecordsPanel::Close() {
    if (group) group->TurnOff(TurnSeconds);
}

void RecordsPanel::Choose(int stage) {
    // The inner max keeps the upper bound at 0 when there are no cells, since std::clamp needs its
    // bounds in order. With 500 cells, Choose(500) gives 499.
    _chosen = std::clamp(stage, 0, std::max(0, static_cast<int>(cells.size()) - 1));
    ShowChosen();
}

void RecordsPanel::Refresh() {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (auto* image = cells[i]->Object().GetComponent<canvas::Image>())
            image->color = ColourOf(static_cast<int>(i));
    }
    if (totals) {
        // Play time is counted at 60 frames a second: 270000 frames are 4500 seconds, shown as 1h
        // 15m.
        const int seconds = RunRecords::PlayFrames() / 60;
        const auto [stars, crowns] = LevelProgressManager::GetStarsCrownsCollected();
        char text[200];
        std::snprintf(text, sizeof text,
                      "Played %dh %02dm · %d taps, %d perfect · %d falls · %d stars · %d crowns",
                      seconds / 3600, seconds / 60 % 60, RunRecords::Taps(), RunRecords::PerfectTaps(),
                      RunRecords::Falls(), stars, crowns);
        totals->text = text;
    }
}

void RecordsPanel::ShowChosen() {
    // The clamp leaves 0 even when there are no cells, so this stops the indexing below.
    if (static_cast<std::size_t>(_chosen) >= cells.size()) return;
    if (marker != nullptr) {
        const canvas::RectTransform* cell =
            cells[static_cast<std::size_t>(_chosen)]->Object().GetComponent<canvas::RectTransform>();
        auto* rect = marker->Object().GetComponent<canvas::RectTransform>();
        if (cell != nullptr && rect != nullptr) rect->SetAnchoredPosition(cell->AnchoredPosition());
    }
    const Replay* best = BestRuns::Of(_chosen);
    if (stageLine) {
        char text[160];
        // Stages count from 0 in the code and from 1 on the screen.
        std::snprintf(text, sizeof text, "Stage %d: %d tries, %d clears, best %d%%, %d stars%s", _chosen + 1,
                      StageAttempts::Attempts(_chosen), RunRecords::Clears(_chosen),
                      StageAttempts::BestProgress(_chosen), StarsOf(_chosen),
                      LevelProgressManager::GetProgressStatus(_chosen).GemComplete() ? ", crown" : "");
        stageLine->text = text;
    }
    if (watchButton) watchButton->interactable = best != nullptr;
}

}  // namespace brindle
