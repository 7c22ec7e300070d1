/*
 * Switches stage presses between normal play and watching a best run. The state lives in _picking,
 * and SetPicking changes it and then calls Show, which brings the labels in line.
 */
#include "replay/best_run_picker.h"

#include "engine/canvas/button.h"
#include "engine/canvas/graphic.h"
#include "engine/rx/subscription.h"
#include "replay/best_runs.h"
#include "replay/replay_watch.h"

namespace brindle {

void BestRunPicker::Awake() {
    // Saves the heading before Show or Take overwrites it.
    if (heading != nullptr) _playHeading = heading->text;
}

void BestRunPicker::Start() {
    if (toggle != nullptr)
        toggle->OnClick()
            .Subscribe([this](const rx::Unit&) { SetPicking(!_picking.Value()); })
            .AddTo(Lifetime());
    Show();
}

void BestRunPicker::OnDisable() {
    SetPicking(false);
}

void BestRunPicker::SetPicking(bool picking) {
    _picking.SetValue(picking);
    Show();
}

bool BestRunPicker::Take(int stage) {
    // False leaves the press to the caller.
    if (!_picking.Value()) return false;
    const Replay* best = BestRuns::Of(stage);
    if (best == nullptr || gameStarter == nullptr) {
        // Stages count from 0, so stage 0 reads "Stage 1". The press counts as taken and picking
        // stays on.
        if (heading != nullptr) heading->text = "Stage " + std::to_string(stage + 1) + ": none yet";
        return true;
    }
    // A non-empty answer from Watch leaves picking on.
    if (ReplayWatch::Watch(*best, *gameStarter).empty()) SetPicking(false);
    return true;
}

void BestRunPicker::Show() {
    const bool picking = _picking.Value();
    if (toggleLabel != nullptr) toggleLabel->text = picking ? OnLabel : OffLabel;
    if (heading != nullptr) heading->text = picking ? PickingHeading : _playHeading;
}

}  // namespace brindle
